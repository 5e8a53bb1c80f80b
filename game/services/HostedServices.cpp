/*
 * Owns the remote-configuration, analytics and crash-report services in one function-local static.
 * Create fills it from the deployment settings and the data folder, and until then the accessors
 * return null. The pointers handed out do not own anything and dangle after ResetForTests, so
 * fetch them anew after a reset.
 */
#include "game/services/HostedServices.h"

#include <memory>

#include "engine/core/Paths.h"
#include "engine/core/World.h"
#include "game/core/Deployment.h"
#include "game/core/Dev.h"
#include "game/services/FirebaseHelper.h"
#include "game/services/PrivacyAnswers.h"
#include "game/services/RemoteConfig.h"
#include "platform/appservices/AnalyticsService.h"
#include "platform/appservices/CrashReporter.h"
#include "platform/appservices/RemoteConfigService.h"
#include "platform/appservices/SdkWorker.h"

#ifndef LANELOOP_VERSION
// Fallback for builds that do not define the version; BuildText then gives "Laneloop 0 (release)"
// or "Laneloop 0 (development)".
#define LANELOOP_VERSION "0"
#endif

namespace game {
namespace {

struct Services {
    std::unique_ptr<platform::RemoteConfigService> remoteConfig;
    std::unique_ptr<platform::AnalyticsService> analytics;
    std::unique_ptr<platform::CrashReporter> crashes;
};

Services& Current() {
    static Services services;
    return services;
}

}  // namespace

void HostedServices::Create() {
    Services& s = Current();
    // The remote-configuration pointer doubles as the created flag, here and in Created. Without
    // this return, a second call would destroy services whose pointers callers may still hold.
    if (s.remoteConfig) return;
    const DeploymentSettings& settings = Deployment::Settings();
    const std::filesystem::path data = engine::Paths::DataDir();

    platform::RemoteConfigOptions config;
    config.source = settings.RemoteConfigUrl;
    config.cacheFile = data / "remote-config-cache.json";
    // Asks for the time at each call, so a clock set later still applies. Before :: the name finds
    // the RemoteConfig class, not this class's accessor of the same name.
    config.clock = [] { return RemoteConfig::Now(); };
    s.remoteConfig = std::make_unique<platform::RemoteConfigService>(std::move(config));

    platform::AnalyticsOptions analytics;
    analytics.folder = AnalyticsFolder();
    analytics.url = settings.AnalyticsUrl;
    s.analytics = std::make_unique<platform::AnalyticsService>(std::move(analytics));

    platform::CrashReporterOptions crashes;
    crashes.folder = CrashFolder();
    crashes.url = settings.CrashReportUrl;
    crashes.build = BuildText();
    s.crashes = std::make_unique<platform::CrashReporter>(std::move(crashes));
}

bool HostedServices::Created() { return Current().remoteConfig != nullptr; }

platform::RemoteConfigService* HostedServices::RemoteConfig() { return Current().remoteConfig.get(); }

platform::AnalyticsService* HostedServices::Analytics() { return Current().analytics.get(); }

platform::CrashReporter* HostedServices::Crashes() { return Current().crashes.get(); }

std::filesystem::path HostedServices::CrashFolder() { return engine::Paths::DataDir() / "crashes"; }

std::filesystem::path HostedServices::AnalyticsFolder() { return engine::Paths::DataDir() / "analytics"; }

std::string HostedServices::BuildText() {
    return std::string("Laneloop ") + LANELOOP_VERSION + (Dev::Production ? " (release)" : " (development)");
}

void HostedServices::ResetForTests() {
    // Waits first, so that work still running on the services' thread does not lose its service
    // halfway.
    platform::SdkWorker::WaitIdle();
    Services& s = Current();
    s.analytics.reset();
    s.crashes.reset();
    s.remoteConfig.reset();
    FirebaseHelper::ResetForTests();
    RemoteConfig::ResetForTests();
    // Cleared last, so completions queued while the work finished or the services were dropped do
    // not run in the next test.
    engine::World::MainThreadActions().Clear();
}

}  // namespace game
