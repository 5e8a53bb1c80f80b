/*
 * Runs the network as one background thread working through a queue of timed jobs. Post starts the
 * thread on first use and queues a job; Loop sleeps until the earliest is due and runs it with the
 * mutex released. Settings, configuration, presenter and request log sit in one Network object
 * behind that same mutex, while the initialized flag is atomic. Load answers are random draws
 * against the configured rates.
 */
#include "platform/ads/HouseAds.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <queue>
#include <random>
#include <thread>

namespace platform::ads {
namespace {

using Clock = std::chrono::steady_clock;

struct Timed {
    Clock::time_point due;
    std::uint64_t order;
    HouseAds::Job job;
    bool operator>(const Timed& other) const {
        // With std::greater the queue keeps the earliest job on top. Of two jobs due at the same
        // instant with orders 4 and 5, 4 runs first.
        return due != other.due ? due > other.due : order > other.order;
    }
};

// Never destroyed: an answer may still be due while the process exits.
struct Network {
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::priority_queue<Timed, std::vector<Timed>, std::greater<>> jobs;
    std::uint64_t nextOrder = 0;
    // True while a job taken off the queue is still running, which an empty queue alone would not
    // show.
    bool running = false;
    bool started = false;
    std::thread::id threadId;

    std::atomic<bool> initialized{false};
    RequestConfiguration configuration;
    NetworkSettings settings;
    std::mt19937_64 random{std::random_device{}()};
    std::shared_ptr<AdPresenter> presenter;
    std::vector<SeenRequest> seen;

    // The caller holds the mutex. Loop begins by taking it, so no job runs before threadId is
    // stored.
    void EnsureThread() {
        if (started) return;
        started = true;
        std::thread thread([this] { Loop(); });
        threadId = thread.get_id();
        thread.detach();
    }

    void Loop() {
        std::unique_lock lock(mutex);
        for (;;) {
            if (jobs.empty()) {
                // Each wake goes back to the top and looks again, which covers spurious wakes and
                // a newly posted job that is due sooner.
                wake.wait(lock);
                continue;
            }
            const auto due = jobs.top().due;
            if (Clock::now() < due) {
                wake.wait_until(lock, due);
                continue;
            }
            // top() is const, but moving the job out leaves due and order intact, so the heap
            // order holds until the pop that follows.
            HouseAds::Job job = std::move(const_cast<Timed&>(jobs.top()).job);
            jobs.pop();
            running = true;
            // Jobs call Post, Decide and Record, which take this mutex themselves.
            lock.unlock();
            if (job) job();
            // Frees what the job captured while unlocked, and before the network can be reported
            // idle.
            job = nullptr;
            lock.lock();
            running = false;
            if (jobs.empty()) idle.notify_all();
        }
    }
};

Network& Net() {
    static auto* network = new Network;
    return *network;
}

}  // namespace

void HouseAds::Initialize(Job onComplete) {
    // Starting takes a moment, as a real SDK's does; requests made meanwhile go ahead.
    Post(
        [onComplete = std::move(onComplete)] {
            // Set first, so onComplete already sees an initialized network.
            Net().initialized = true;
            if (onComplete) onComplete();
        },
        StartDelay);
}

bool HouseAds::IsInitialized() { return Net().initialized; }

void HouseAds::SetRequestConfiguration(const RequestConfiguration& configuration) {
    std::lock_guard lock(Net().mutex);
    Net().configuration = configuration;
}

RequestConfiguration HouseAds::GetRequestConfiguration() {
    std::lock_guard lock(Net().mutex);
    return Net().configuration;
}

void HouseAds::Configure(const NetworkSettings& settings) {
    std::lock_guard lock(Net().mutex);
    Net().settings = settings;
    // The same nonzero seed repeats the same sequence of draws.
    Net().random.seed(settings.seed != 0 ? settings.seed : std::random_device{}());
}

NetworkSettings HouseAds::Settings() {
    std::lock_guard lock(Net().mutex);
    return Net().settings;
}

void HouseAds::SetPresenter(std::shared_ptr<AdPresenter> presenter) {
    std::lock_guard lock(Net().mutex);
    Net().presenter = std::move(presenter);
}

std::shared_ptr<AdPresenter> HouseAds::Presenter() {
    std::lock_guard lock(Net().mutex);
    return Net().presenter;
}

std::vector<SeenRequest> HouseAds::SeenRequests() {
    std::lock_guard lock(Net().mutex);
    return Net().seen;
}

void HouseAds::Record(SeenRequest request) {
    std::lock_guard lock(Net().mutex);
    Net().seen.push_back(std::move(request));
}

HouseAds::LoadAnswer HouseAds::Decide() {
    std::lock_guard lock(Net().mutex);
    Network& n = Net();
    std::uniform_real_distribution<double> share(0.0, 1.0);
    LoadAnswer answer;
    if (share(n.random) < n.settings.failureRate) {
        answer.error = {AdError::NetworkError, "Network error"};
        return answer;
    }
    // Drawn only if the request did not fail outright. With failureRate 0.1 and fillRate 0.9,
    // about 81% of requests get an ad, 9% no fill and 10% an error. Draws lie in [0, 1), so a rate
    // of 0 never passes and a rate of 1 does every time.
    if (share(n.random) >= n.settings.fillRate) {
        answer.error = {AdError::NoFill, "No fill"};
        return answer;
    }
    answer.filled = true;
    return answer;
}

void HouseAds::Post(Job job, std::chrono::milliseconds delay) {
    Network& n = Net();
    {
        std::lock_guard lock(n.mutex);
        n.EnsureThread();
        n.jobs.push({Clock::now() + delay, n.nextOrder++, std::move(job)});
    }
    // Wakes the loop even when it sleeps towards a later job, so that it can take an earlier one
    // first.
    n.wake.notify_all();
}

void HouseAds::WaitIdle() {
    Network& n = Net();
    std::unique_lock lock(n.mutex);
    // Must not be called from a job, whose own running flag would keep the wait from ending.
    n.idle.wait(lock, [&n] { return n.jobs.empty() && !n.running; });
}

bool HouseAds::OnNetworkThread() {
    std::lock_guard lock(Net().mutex);
    return Net().started && std::this_thread::get_id() == Net().threadId;
}

void HouseAds::ResetForTests() {
    // Waits before locking, so leftover jobs cannot write into the cleared state. The thread
    // itself keeps running.
    WaitIdle();
    std::lock_guard lock(Net().mutex);
    Network& n = Net();
    n.initialized = false;
    n.configuration = {};
    n.settings = {};
    n.random.seed(std::random_device{}());
    n.presenter.reset();
    n.seen.clear();
}

}  // namespace platform::ads
