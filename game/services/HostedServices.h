#pragma once
// The game's handle on the hosted-services stand-in: the remote-configuration,
// analytics and crash-report services, made once from the deployment settings
// and the data folder. Only FirebaseHelper, RemoteConfig, Analytics and
// Crashlytics use it.
//
// Files in the data folder: remote-config-cache.json, analytics/ (queue.jsonl,
// id), crashes/ (one file per report).
#include <filesystem>
#include <string>

namespace platform {
class AnalyticsService;
class CrashReporter;
class RemoteConfigService;
}  // namespace platform

namespace game {

class HostedServices {
public:
    // Main thread, once per process (later calls do nothing).
    static void Create();
    [[nodiscard]] static bool Created();
    // Null before Create.
    [[nodiscard]] static platform::RemoteConfigService* RemoteConfig();
    [[nodiscard]] static platform::AnalyticsService* Analytics();
    [[nodiscard]] static platform::CrashReporter* Crashes();

    [[nodiscard]] static std::filesystem::path CrashFolder();
    [[nodiscard]] static std::filesystem::path AnalyticsFolder();
    // "Laneloop 0.1.0 (release)".
    [[nodiscard]] static std::string BuildText();

    // Tests: waits for the services' thread, then back to nothing started: the
    // services dropped, the start flags, the clock, the main-thread queue and
    // the privacy answers reset.
    static void ResetForTests();
};

}  // namespace game
