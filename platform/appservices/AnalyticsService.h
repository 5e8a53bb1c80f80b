#pragma once
// The analytics half of the hosted services: events and user properties
// become JSON lines in a queue file of the data folder, and a background
// sender posts them in batches to a configured address. Without an address
// the queue file is the player's local, readable log.
//
// Collection starts switched off: while off, nothing is stored or sent. Each
// line carries the service's own random analytics id (never the
// installation's id) and the time of the call. The queue is bounded: a long
// offline spell drops the oldest lines. The sender sleeps while there is
// nothing to do, and backs off after a failed post.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <variant>
#include <vector>

namespace platform {

struct AnalyticsOptions {
    std::filesystem::path folder;  // holds queue.jsonl and id
    std::string url;               // empty: nothing is sent
    std::size_t maxQueuedLines = 5000;
    std::size_t batchSize = 100;
    std::chrono::milliseconds firstRetry{2000};
    std::chrono::milliseconds maxRetry{std::chrono::minutes(10)};
    double timeoutSeconds = 10;
};

using AnalyticsValue = std::variant<std::int64_t, std::string>;
struct AnalyticsParameter {
    std::string name;
    AnalyticsValue value;
};

class AnalyticsService {
public:
    static constexpr const char* QueueFileName = "queue.jsonl";
    static constexpr const char* IdFileName = "id";

    explicit AnalyticsService(AnalyticsOptions options);
    // Writes what was handed over, then stops the sender (a post in flight finishes first).
    ~AnalyticsService();
    AnalyticsService(const AnalyticsService&) = delete;
    AnalyticsService& operator=(const AnalyticsService&) = delete;

    void SetCollectionEnabled(bool enabled);
    [[nodiscard]] bool CollectionEnabled() const { return enabled_.load(); }

    // Any thread; returns at once. The time is taken here, the writing happens on the sender.
    void LogEvent(std::string name, std::vector<AnalyticsParameter> parameters = {});
    void SetUserProperty(std::string name, std::string value);
    // Empties the queue and gives this installation a fresh analytics id.
    void ResetData();

    // Blocks until everything handed over so far is written (and a post that was due has been tried).
    void Flush();
    // The queue file's lines, oldest first.
    [[nodiscard]] std::vector<std::string> QueuedLines() const;
    // The current analytics id (after Flush; empty until a first line or a reset made one).
    [[nodiscard]] std::string AnalyticsId() const;

private:
    struct Item {
        enum class Kind { Event, Property, Reset } kind = Kind::Event;
        std::string name;
        std::vector<AnalyticsParameter> parameters;
        std::string value;
        std::int64_t timeMs = 0;
    };
    void Hand(Item item);
    void Loop();
    void Start();
    void Write(std::vector<Item>& items);
    void Trim();
    std::string EnsureId();  // the id, made and kept on first need
    bool SendBatch();  // true when the batch left the queue (sent, or refused for good)
    [[nodiscard]] std::filesystem::path QueuePath() const { return options_.folder / QueueFileName; }

    const AnalyticsOptions options_;
    std::atomic<bool> enabled_{false};

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::vector<Item> pending_;
    bool working_ = false;
    bool stop_ = false;
    std::string id_;  // written by the sender under mutex_

    // Sender-thread state.
    std::size_t queued_ = 0;
    std::chrono::milliseconds retry_{0};
    std::chrono::steady_clock::time_point nextAttempt_{};

    std::thread thread_;
};

}  // namespace platform
