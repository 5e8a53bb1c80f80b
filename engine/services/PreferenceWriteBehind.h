#pragma once
// Preference writes that never wait on the caller: each change is held in
// memory (so a value read right after it was set is the new one) and a writer
// thread puts the changes on disk. A store that cannot take them now (locked
// by another process, read-only, a full disk) keeps them and is tried again,
// waiting longer each time; nothing is dropped while the process runs.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <variant>

namespace engine {

class PreferenceWriteBehind {
public:
    // std::monostate: the key is deleted.
    using Value = std::variant<std::monostate, std::int64_t, std::string>;
    using Changes = std::map<std::string, Value, std::less<>>;
    // Writes all the changes at once, on the writer thread; true when they are on disk.
    using Apply = std::function<bool(const Changes&)>;

    static constexpr std::chrono::milliseconds FirstRetry{50};
    static constexpr std::chrono::milliseconds MaxRetry{5000};

    explicit PreferenceWriteBehind(Apply apply);
    // Gives what is still pending a few last tries, then stops the writer.
    ~PreferenceWriteBehind();
    PreferenceWriteBehind(const PreferenceWriteBehind&) = delete;
    PreferenceWriteBehind& operator=(const PreferenceWriteBehind&) = delete;

    void Put(std::string_view key, Value value);
    // The change still pending for key, if any.
    [[nodiscard]] std::optional<Value> Pending(std::string_view key) const;
    // Until nothing is pending or the timeout has passed; true when nothing is.
    bool WaitIdle(std::chrono::milliseconds timeout);

private:
    void Loop();

    Apply apply_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    Changes pending_;
    std::uint64_t generation_ = 0;  // bumped by every Put
    bool stopping_ = false;
    bool writing_ = false;
    std::thread thread_;
};

}  // namespace engine
