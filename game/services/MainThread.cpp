/*
 * Forwards posted actions to the world's main-thread queue, and builds on it a completion whose
 * copies share one State, which posts on request or, failing that, from its destructor.
 */
#include "game/services/MainThread.h"

#include <atomic>

#include "engine/core/World.h"

namespace game {
namespace {

engine::MainThreadQueue& Queue() { return engine::World::MainThreadActions(); }

}  // namespace

void MainThread::Post(Action action) { Queue().Post(std::move(action)); }

void MainThread::Drain() { Queue().DrainAll(); }

std::size_t MainThread::Pending() { return Queue().Pending(); }


struct CompletionOnce::State {
    explicit State(MainThread::Action a) : action(std::move(a)) {}
    ~State() { Fire(); }
    void Fire() {
        // The atomic exchange lets one caller win when threads race, and the destructor's later
        // Fire finds the flag set. An empty action queues nothing.
        if (!posted.exchange(true) && action) MainThread::Post(std::move(action));
    }
    MainThread::Action action;
    std::atomic<bool> posted{false};
};

CompletionOnce::CompletionOnce(MainThread::Action action) : state_(std::make_shared<State>(std::move(action))) {}

void CompletionOnce::Post() const { state_->Fire(); }

}  // namespace game
