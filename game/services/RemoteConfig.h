#pragma once
// Remote tuning values: the first fetch at start-up, a refresh when the app
// returns from the background with values older than 30 minutes, and typed
// reads of the active values for Config. Nothing here waits on the network:
// fetches run on the services' thread.
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace game {

class RemoteConfig {
public:
    using Action = std::function<void()>;
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    static constexpr std::int32_t fetchIntervalHours = 6;
    static constexpr std::int32_t refreshIntervalMinutes = 30;

    // Configures the minimum fetch interval and performs the first fetch;
    // onComplete runs on the main thread afterwards, exactly once, in every case.
    static void InitializeAsync(Action onComplete);
    // Main thread, when the app returns from the background.
    static void RefreshConfig();
    // One fetch-and-activate; the callback runs on the services' thread.
    static void FetchAndActivate(std::function<void(bool)> onComplete);

    // True after the first successful fetch-and-activate; any thread.
    [[nodiscard]] static bool Initialized();
    // UTC time of the last successful fetch-and-activate (epoch when none).
    [[nodiscard]] static std::chrono::system_clock::time_point LastFetchTime();

    // The active value; nullopt with `error` set when it cannot be read.
    [[nodiscard]] static std::optional<std::int64_t> GetInt64(const std::string& key, std::string& error);
    [[nodiscard]] static std::optional<std::string> GetString(const std::string& key, std::string& error);

    // The clock used for the refresh age and the fetch interval.
    [[nodiscard]] static std::chrono::system_clock::time_point Now();
    // Tests: a clock of their own (empty: the system clock), and a fresh start.
    static void SetClockForTests(Clock clock);
    static void ResetForTests();
};

}  // namespace game
