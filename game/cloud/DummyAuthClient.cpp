/*
 * Imitates a sign-in service with one delayed worker thread at a time. SignIn and SignOut both go
 * through Run, which answers NotInitialized or Busy at once on the caller's thread and otherwise
 * starts a worker that sets signedIn and reports Success.
 */
#include "game/cloud/DummyAuthClient.h"

namespace game {

DummyAuthClient::~DummyAuthClient() {
    // The worker uses this object's members, and destroying a std::thread that is still joinable
    // ends the program.
    std::lock_guard lock(workerMutex);
    if (worker.joinable()) worker.join();
}

std::optional<std::string> DummyAuthClient::PlayerName() const {
    if (!signedIn) return std::nullopt;
    return "Player One";
}

void DummyAuthClient::SignIn(bool /*silent*/, Callback callback) { Run(true, std::move(callback)); }

void DummyAuthClient::SignOut(Callback callback) { Run(false, std::move(callback)); }

void DummyAuthClient::Run(bool signIn, Callback callback) {
    if (!initialized) {
        if (callback) callback(Auth::ResultCode::NotInitialized);
        return;
    }
    if (busy.exchange(true)) {
        if (callback) callback(Auth::ResultCode::Busy);
        return;
    }
    std::lock_guard lock(workerMutex);
    // The previous worker has cleared `busy`, so it is done or about to be.
    if (worker.joinable()) {
        // A callback may start the next operation, as busy is cleared before it runs. A thread
        // cannot join itself, and assigning over a joinable std::thread terminates the program, so
        // the handle is detached here. On another thread, join waits until the earlier callback
        // has returned.
        if (worker.get_id() == std::this_thread::get_id()) {
            worker.detach();  // called from its own callback
        } else {
            worker.join();
        }
    }
    worker = std::thread([this, signIn, callback = std::move(callback)] {
        std::this_thread::sleep_for(delay);
        signedIn = signIn;
        busy = false;
        if (callback) callback(Auth::ResultCode::Success);
    });
}

}  // namespace game
