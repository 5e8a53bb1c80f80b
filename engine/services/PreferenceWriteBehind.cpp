/*
 * Changes gather in pending_, and one thread running Loop hands them to apply_ in batches, outside
 * the lock. An entry stays in pending_ until apply_ has returned true, so Pending can answer for
 * it during a write and between tries. mutex_ guards the shared state; wake_ tells the thread of a
 * change or a stop, and idle_ tells WaitIdle that the map is empty.
 */
#include "engine/services/PreferenceWriteBehind.h"

#include <algorithm>

namespace engine {

PreferenceWriteBehind::PreferenceWriteBehind(Apply apply) : apply_(std::move(apply)) {
    thread_ = std::thread([this] { Loop(); });
}

PreferenceWriteBehind::~PreferenceWriteBehind() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void PreferenceWriteBehind::Put(std::string_view key, Value value) {
    {
        std::lock_guard lock(mutex_);
        const auto it = pending_.find(key);
        if (it != pending_.end()) {
            it->second = std::move(value);
        } else {
            pending_.emplace(std::string(key), std::move(value));
        }
        ++generation_;
    }
    wake_.notify_one();
}

std::optional<PreferenceWriteBehind::Value> PreferenceWriteBehind::Pending(std::string_view key) const {
    std::lock_guard lock(mutex_);
    const auto it = pending_.find(key);
    if (it == pending_.end()) return std::nullopt;
    return it->second;
}

bool PreferenceWriteBehind::WaitIdle(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    return idle_.wait_for(lock, timeout, [this] { return pending_.empty() && !writing_; });
}

void PreferenceWriteBehind::Loop() {
    constexpr int LastTries = 5;
    std::chrono::milliseconds retry{0};
    int triesAfterStop = 0;
    std::unique_lock lock(mutex_);
    for (;;) {
        if (pending_.empty()) {
            retry = std::chrono::milliseconds(0);
            idle_.notify_all();
            if (stopping_) return;
            wake_.wait(lock, [this] { return stopping_ || !pending_.empty(); });
            continue;
        }
        if (retry.count() > 0) {
            // A failed write: wait before the next try (a stop cuts the wait short).
            wake_.wait_for(lock, retry, [this] { return stopping_; });
        }
        // Counts tries only once stopping: five go through, the sixth pass returns and drops what
        // is still pending.
        if (stopping_ && ++triesAfterStop > LastTries) return;
        // A copy, because Put may change pending_ while apply_ runs unlocked; the generation taken
        // with it shows afterwards whether that happened.
        const Changes batch = pending_;
        const std::uint64_t generation = generation_;
        writing_ = true;
        lock.unlock();
        const bool written = apply_(batch);
        lock.lock();
        writing_ = false;
        if (!written) {
            // Doubles from 50 ms up to the cap: 50, 100, 200 and so on to 3200, then 5000 rather
            // than 6400.
            retry = retry.count() == 0 ? FirstRetry : std::min(retry * 2, MaxRetry);
            if (stopping_) retry = FirstRetry;
            continue;
        }
        retry = std::chrono::milliseconds(0);
        if (generation == generation_) {
            pending_.clear();
        } else {
            // Changed while writing: keep only what differs from what was written.
            for (const auto& [key, value] : batch) {
                // With a=1 and b=2 written and a set to 3 meanwhile, b goes and a=3 stays for the
                // next pass.
                const auto it = pending_.find(key);
                if (it != pending_.end() && it->second == value) pending_.erase(it);
            }
        }
    }
}

}  // namespace engine
