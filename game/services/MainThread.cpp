/*
 * Carries actions from other threads to the main thread through one process-wide queue, and builds
 * CompletionOnce on top of it.
 */
#include "game/services/MainThread.h"

#include <atomic>

#include "engine/core/Threads.h"

namespace game {
namespace {

// Never destroyed: SDK threads may still post while the process exits.
engine::MainThreadQueue& Queue() {
    static auto* queue = new engine::MainThreadQueue;
    return *queue;
}

}  // namespace

void MainThread::Post(Action action) { Queue().Post(std::move(action)); }

// Loops because an action may post another; one that reposts itself every time would keep this
// from returning.
void MainThread::Drain() {
    while (Queue().Pending() > 0) Queue().Drain();
}

std::size_t MainThread::Pending() { return Queue().Pending(); }

void MainThread::ClearForTests() { Queue().Clear(); }

struct CompletionOnce::State {
    explicit State(MainThread::Action a) : action(std::move(a)) {}
    ~State() { Fire(); }
    void Fire() {
        // The exchange lets one caller through even when threads race, so the action is moved out
        // only once. An empty action queues nothing.
        if (!posted.exchange(true) && action) MainThread::Post(std::move(action));
    }
    MainThread::Action action;
    std::atomic<bool> posted{false};
};

CompletionOnce::CompletionOnce(MainThread::Action action) : state_(std::make_shared<State>(std::move(action))) {}

void CompletionOnce::Post() const { state_->Fire(); }

}  // namespace game
