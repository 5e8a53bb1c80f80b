/*
 * Creates the hosted services, then runs one dependency check whose result decides the flag that
 * Crashlytics and RemoteConfig test before starting.
 */
#include "game/services/FirebaseHelper.h"

#include <atomic>

#include "engine/core/Paths.h"
#include "game/core/Dev.h"
#include "game/services/HostedServices.h"
#include "game/services/MainThread.h"
#include "platform/appservices/Dependencies.h"

namespace game {
namespace {

std::atomic<bool> initialized{false};

}  // namespace

void FirebaseHelper::InitializeAsync(Action onComplete) {
    HostedServices::Create();
    CompletionOnce done(std::move(onComplete));
    // The callback holds a copy of `done`, so onComplete is still queued if the check drops the
    // callback uncalled.
    platform::Dependencies::CheckAndFixAsync(engine::Paths::DataDir(), [done](platform::DependencyStatus status) {
        if (status == platform::DependencyStatus::Available) {
            // Set before done.Post(), so onComplete already sees the outcome through
            // Initialized().
            initialized.store(true);
            Dev::Log("Firebase initialized successfully");
        } else {
            Dev::Log("Could not resolve all Firebase dependencies");
        }
        done.Post();
    });
}

bool FirebaseHelper::Initialized() { return initialized.load(); }

void FirebaseHelper::ResetForTests() { initialized.store(false); }

}  // namespace game
