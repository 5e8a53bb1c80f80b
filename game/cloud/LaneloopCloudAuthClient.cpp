/*
 * Signs the player in and out through the shared GamesService and remembers the id and name from
 * the last successful sign-in. The answer can come on the service's thread, so those two fields
 * are guarded by the mutex, while the busy flag and the last failure are atomics. A failed sign-in
 * does not clear a player who is already signed in; only SignOut does.
 */
#include "game/cloud/LaneloopCloudAuthClient.h"

#include "game/core/Dev.h"
#include "platform/gamesservice/GamesService.h"

namespace game {

LaneloopCloudAuthClient::LaneloopCloudAuthClient(std::shared_ptr<platform::GamesService> gamesService)
    : service(std::move(gamesService)) {}

LaneloopCloudAuthClient::~LaneloopCloudAuthClient() {
    // A blocked store call does not hold up the exit: bounded, and no callback comes after.
    if (service) service->Leave();
}

bool LaneloopCloudAuthClient::SignedIn() const {
    std::lock_guard lock(mutex);
    return loggedPlayerId.has_value();
}

std::optional<std::string> LaneloopCloudAuthClient::PlayerName() const {
    std::lock_guard lock(mutex);
    return loggedPlayerName;
}

void LaneloopCloudAuthClient::SignIn(bool silent, Callback callback) {
    // The exchange tests and takes the flag in one step, so of two threads calling together just
    // one reaches the service.
    if (ongoingSignOperation.exchange(true)) {
        if (callback) callback(Auth::ResultCode::Busy);
        return;
    }
    // The callback holds a plain this, which relies on the destructor's Leave to stop later
    // callbacks.
    service->Authenticate(silent, [this, callback = std::move(callback)](platform::SignInResult result) {
        // This code stands for the statuses below that set only a failure cause, and for unknown
        // ones.
        Auth::ResultCode code = Auth::ResultCode::UnexpectedError;
        CloudFailure failure = CloudFailure::None;
        switch (result.Status) {
            case platform::SignInStatus::Success: {
                // The lock ends with this case, so the callback further down can call SignedIn or
                // PlayerName without deadlocking on the mutex.
                std::lock_guard lock(mutex);
                loggedPlayerId = result.SignedIn.Id;
                loggedPlayerName = result.SignedIn.Name;
                code = Auth::ResultCode::Success;
                if (result.ReadOnly) failure = CloudFailure::ReadOnly;
                break;
            }
            case platform::SignInStatus::SignInRequired: code = Auth::ResultCode::NotSignedIn; break;
            case platform::SignInStatus::NetworkError:
                code = Auth::ResultCode::NetworkError;
                failure = CloudFailure::Unreachable;
                break;
            case platform::SignInStatus::Canceled: code = Auth::ResultCode::CancelledByUser; break;
            case platform::SignInStatus::AlreadyInProgress: code = Auth::ResultCode::Busy; break;
            case platform::SignInStatus::Failed:
            case platform::SignInStatus::NotAuthenticated: failure = CloudFailure::Refused; break;
            case platform::SignInStatus::InternalError: failure = CloudFailure::ServerError; break;
            default: break;
        }
        lastFailure = failure;
        // The service's own words tell the player why (never a password: the service does not echo it).
        if (code != Auth::ResultCode::Success && !result.ErrorText.empty()) {
            Dev::LogWarning("Cloud sign-in: " + result.ErrorText);
        }
        // Freed before the callback, which may then start another sign-in at once; lastFailure is
        // already stored for it to read.
        ongoingSignOperation = false;
        if (callback) callback(code);
    });
}

void LaneloopCloudAuthClient::SignOut(Callback callback) {
    // Remains the answer when nobody is signed in, and the service is then not called.
    Auth::ResultCode code = Auth::ResultCode::NotSignedIn;
    if (ongoingSignOperation) {
        code = Auth::ResultCode::Busy;
    } else {
        std::lock_guard lock(mutex);
        if (loggedPlayerId) {
            service->SignOut();
            loggedPlayerId.reset();
            loggedPlayerName.reset();
            code = Auth::ResultCode::Success;
        }
    }
    if (callback) callback(code);
}

}  // namespace game
