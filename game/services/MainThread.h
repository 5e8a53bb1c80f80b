#pragma once
// The way callbacks of the hosted services (and of every other SDK) come
// back to the game: any thread posts to the world's one main-thread queue,
// which the world drains at the start of every frame (tests without a
// running frame drain it themselves).
#include <functional>
#include <memory>

namespace game {

class MainThread {
public:
    using Action = std::function<void()>;
    // Any thread.
    static void Post(Action action);
    // Main thread: runs what is queued, including actions posted by those actions.
    static void Drain();
    [[nodiscard]] static std::size_t Pending();
};

// A completion that reaches the main thread exactly once: Post() queues it the
// first time; when the work ends without calling Post (an error thrown, a task
// dropped), the last copy queues it on destruction.
class CompletionOnce {
public:
    explicit CompletionOnce(MainThread::Action action);
    void Post() const;

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace game
