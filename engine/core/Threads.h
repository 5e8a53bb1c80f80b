#pragma once
// Work across threads: a queue of actions for the main thread, a small task
// pool and a serial worker that runs jobs one at a time in order.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

using Action = std::function<void()>;

// Any thread posts; the main thread drains once per frame.
class MainThreadQueue {
public:
    void Post(Action action);
    // Runs the actions queued before this call, in order; actions they post run next time.
    std::size_t Drain();
    // Runs actions until none is left, those posted by running actions included.
    std::size_t DrainAll();
    [[nodiscard]] std::size_t Pending() const;
    // Drops what is queued (an action's captures may post again as they go: those stay).
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<Action> actions_;
    std::vector<Action> running_;
};

// Runs jobs in FIFO order on worker threads; the destructor finishes queued jobs.
class TaskPool {
public:
    explicit TaskPool(std::size_t threads);
    ~TaskPool();
    TaskPool(const TaskPool&) = delete;
    TaskPool& operator=(const TaskPool&) = delete;

    void Run(Action job);
    // Blocks until every job queued so far has finished.
    void WaitIdle();
    [[nodiscard]] std::size_t ThreadCount() const { return threads_.size(); }

protected:
    void WorkerLoop();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Action> jobs_;
    std::size_t busy_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

// One thread: jobs run strictly one after another, in the order posted.
class SerialWorker : public TaskPool {
public:
    SerialWorker() : TaskPool(1) {}
};

}  // namespace engine
