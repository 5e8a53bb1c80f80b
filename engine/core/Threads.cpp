/*
 * Passes work between threads through mutex-guarded lists. Posted actions gather in
 * MainThreadQueue and run on the thread that drains it, while TaskPool hands jobs to its workers
 * and counts the busy ones, so WaitIdle can tell an empty queue from finished work. Neither class
 * holds its mutex while an action or job runs, so that code may post more without a deadlock.
 */
#include "engine/core/Threads.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"

namespace engine {

void MainThreadQueue::Post(Action action) {
    if (!action) return;
    std::lock_guard lock(mutex_);
    actions_.push_back(std::move(action));
}

std::size_t MainThreadQueue::Drain() {
    {
        std::lock_guard lock(mutex_);
        // The swap keeps the lock short, and the two vectors trade buffers so their room is
        // reused.
        running_.swap(actions_);
    }
    const std::size_t count = running_.size();
    for (auto& action : running_) {
        try {
            action();
        } catch (const std::exception& e) {
            Log::Error(std::string("Main-thread action failed: ") + e.what());
        }
    }
    running_.clear();
    return count;
}

std::size_t MainThreadQueue::Pending() const {
    std::lock_guard lock(mutex_);
    return actions_.size();
}

std::size_t MainThreadQueue::DrainAll() {
    // Adds up the rounds: one action that posts another gives 1 + 1 = 2. An action that always
    // posts itself again would keep this from returning.
    std::size_t count = 0;
    while (Pending() > 0) count += Drain();
    return count;
}

void MainThreadQueue::Clear() {
    std::vector<Action> dropped;
    {
        std::lock_guard lock(mutex_);
        dropped.swap(actions_);
    }
    // Destroyed outside the lock: a capture's destructor may post.
}

TaskPool::TaskPool(std::size_t threads) {
    if (threads == 0) threads = 1;
    threads_.reserve(threads);
    for (std::size_t i = 0; i < threads; ++i) threads_.emplace_back([this] { WorkerLoop(); });
}

TaskPool::~TaskPool() {
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex, or a worker between its test and its sleep could miss the wake-up.
        stopping_ = true;
    }
    wake_.notify_all();
    for (auto& t : threads_) t.join();
}

void TaskPool::Run(Action job) {
    if (!job) return;
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void TaskPool::WaitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return jobs_.empty() && busy_ == 0; });
}

void TaskPool::WorkerLoop() {
    for (;;) {
        Action job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (jobs_.empty()) return;  // stopping, and everything queued is done
            job = std::move(jobs_.front());
            jobs_.pop_front();
            // Counted under the same lock as the pop, so WaitIdle cannot see an empty queue while
            // a taken job is still uncounted.
            ++busy_;
        }
        try {
            job();
        } catch (const std::exception& e) {
            Log::Error(std::string("Background job failed: ") + e.what());
        } catch (...) {
            Log::Error("Background job failed");
        }
        job = nullptr;  // its captures die before WaitIdle may return
        {
            std::lock_guard lock(mutex_);
            --busy_;
            if (jobs_.empty() && busy_ == 0) idle_.notify_all();
        }
    }
}

}  // namespace engine
