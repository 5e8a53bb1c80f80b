#pragma once
// Player sign-in with the games service. Callbacks may come on any thread.
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Event.h"
#include "game/cloud/Auth.h"
#include "game/cloud/AuthEventArgs.h"
#include "game/cloud/CloudFailure.h"

namespace game {

class IAuthClient {
public:
    using Callback = std::function<void(Auth::ResultCode)>;
    virtual ~IAuthClient() = default;

    // Raised when the signed-in player changes outside SignIn and SignOut.
    virtual engine::EventSink<const AuthEventArgs&>& OnAuthChanged() = 0;
    virtual void Init() = 0;
    [[nodiscard]] virtual bool SignedIn() const = 0;
    // The signed-in player's display name, or null.
    [[nodiscard]] virtual std::optional<std::string> PlayerName() const = 0;
    // `silent`: without any prompt to the player.
    virtual void SignIn(bool silent, Callback callback) = 0;
    virtual void SignOut(Callback callback) = 0;
    // Why the last sign-in failed (None when the client cannot tell); after a
    // success, ReadOnly when the store takes no saves, else None.
    [[nodiscard]] virtual CloudFailure LastSignInFailure() const { return CloudFailure::None; }
};

}  // namespace game
