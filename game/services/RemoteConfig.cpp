/*
 * Runs fetches on the services' thread and remembers whether and when one succeeded.
 * InitializeAsync needs FirebaseHelper's start to have succeeded, and its first successful fetch
 * sets the flag that lets RefreshConfig work and Config read remote values. Both go through
 * FetchAndActivate, which reports the outcome to a callback. GetInt64 and GetString pass straight
 * to the service without testing the flag, so Config tests it first.
 */
#include "game/services/RemoteConfig.h"

#include <atomic>

#include "game/core/Dev.h"
#include "game/services/FirebaseHelper.h"
#include "game/services/HostedServices.h"
#include "game/services/MainThread.h"
#include "platform/appservices/RemoteConfigService.h"
#include "platform/appservices/SdkWorker.h"

namespace game {
namespace {

using std::chrono::system_clock;

// Written on the services' thread, read on the main thread.
std::atomic<bool> initialized{false};
// Milliseconds since the epoch, as a plain integer so that it can be atomic; 0 means no fetch has
// succeeded.
std::atomic<std::int64_t> lastFetchMs{0};
// One refresh at a time: a second return from the background while one runs starts none.
std::atomic<bool> refreshing{false};

RemoteConfig::Clock& TestClock() {
    static RemoteConfig::Clock clock;
    return clock;
}

std::int64_t ToMs(system_clock::time_point t) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
}

}  // namespace

system_clock::time_point RemoteConfig::Now() { return TestClock() ? TestClock()() : system_clock::now(); }

void RemoteConfig::SetClockForTests(Clock clock) { TestClock() = std::move(clock); }

void RemoteConfig::ResetForTests() {
    initialized.store(false);
    lastFetchMs.store(0);
    refreshing.store(false);
    TestClock() = nullptr;
}

bool RemoteConfig::Initialized() { return initialized.load(); }

system_clock::time_point RemoteConfig::LastFetchTime() {
    return system_clock::time_point(std::chrono::milliseconds(lastFetchMs.load()));
}

void RemoteConfig::InitializeAsync(Action onComplete) {
    if (!FirebaseHelper::Initialized()) {
        Dev::Log("RemoteConfig cannot initialize before Firebase");
        // Runs directly, before InitializeAsync returns, instead of going through the main-thread
        // queue.
        if (onComplete) onComplete();
        return;
    }
    CompletionOnce done(std::move(onComplete));
    platform::RemoteConfigService* service = HostedServices::RemoteConfig();
    // In production 6 hours, that is 21,600,000 ms; in development 0.
    const std::chrono::milliseconds interval =
        Dev::Production ? std::chrono::milliseconds(std::int64_t{fetchIntervalHours} * 3'600'000) : std::chrono::milliseconds(0);
    // The settings step runs on the services' thread too; a throw there still lets `done` run (CompletionOnce).
    platform::SdkWorker::Run([service, interval, done] {
        if (service != nullptr) service->SetMinimumFetchInterval(interval);
        // Queues a second task on the same worker, after the interval has been set. The callback's
        // copy of `done` keeps the completion pending until the fetch has ended.
        FetchAndActivate([done](bool ok) {
            if (ok) {
                initialized.store(true);
                lastFetchMs.store(ToMs(Now()));
                Dev::Log("RemoteConfig fetch completed");
            } else {
                Dev::Log("RemoteConfig fetch failed");
            }
            done.Post();
        });
    });
}

void RemoteConfig::FetchAndActivate(std::function<void(bool)> onComplete) {
    platform::RemoteConfigService* service = HostedServices::RemoteConfig();
    platform::SdkWorker::Run([service, onComplete = std::move(onComplete)] {
        bool ok = false;
        std::string error;
        // An exception counts as a failed fetch, so the callback still runs. RefreshConfig relies
        // on this: its callback is what clears `refreshing`.
        try {
            ok = service != nullptr && service->FetchAndActivate(error);
        } catch (const std::exception& e) {
            error = e.what();
            ok = false;
        }
        if (!ok && !error.empty()) Dev::LogWarning("RemoteConfig: " + error);
        if (onComplete) onComplete(ok);
    });
}

void RemoteConfig::RefreshConfig() {
    if (!initialized.load()) return;
    const auto age = Now() - LastFetchTime();
    // Exactly 30 minutes is still fresh; the first refresh comes just after that.
    if (age <= std::chrono::minutes(refreshIntervalMinutes)) return;
    // Taken only after the other checks, because every path past this line has to end in the
    // callback that clears it.
    if (refreshing.exchange(true)) return;
    FetchAndActivate([](bool ok) {
        if (ok) {
            lastFetchMs.store(ToMs(Now()));
            Dev::Log("RemoteConfig refresh completed");
        } else {
            Dev::Log("RemoteConfig refresh failed");
        }
        // Cleared after a failure too. The fetch time then stays old, so the next return from the
        // background tries again.
        refreshing.store(false);
    });
}

std::optional<std::int64_t> RemoteConfig::GetInt64(const std::string& key, std::string& error) {
    platform::RemoteConfigService* service = HostedServices::RemoteConfig();
    if (service == nullptr) {
        error = "the services have not started";
        return std::nullopt;
    }
    return service->GetInt64(key, error);
}

std::optional<std::string> RemoteConfig::GetString(const std::string& key, std::string& error) {
    platform::RemoteConfigService* service = HostedServices::RemoteConfig();
    if (service == nullptr) {
        error = "the services have not started";
        return std::nullopt;
    }
    return service->GetString(key, error);
}

}  // namespace game
