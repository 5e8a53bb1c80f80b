#pragma once
// Sign-in with Laneloop Cloud, our games service. One sign-in at a time;
// callbacks come on the service's thread (sign-out answers at once).
#include <atomic>
#include <memory>
#include <mutex>

#include "game/cloud/IAuthClient.h"

namespace platform {
class GamesService;
}

namespace game {

class LaneloopCloudAuthClient : public IAuthClient {
public:
    explicit LaneloopCloudAuthClient(std::shared_ptr<platform::GamesService> gamesService);
    ~LaneloopCloudAuthClient() override;

    // The service tells of no outside changes: subscribers are kept, never called.
    engine::EventSink<const AuthEventArgs&>& OnAuthChanged() override { return onAuthChanged; }
    void Init() override {}
    [[nodiscard]] bool SignedIn() const override;
    [[nodiscard]] std::optional<std::string> PlayerName() const override;
    void SignIn(bool silent, Callback callback) override;
    void SignOut(Callback callback) override;
    [[nodiscard]] CloudFailure LastSignInFailure() const override { return lastFailure.load(); }

private:
    std::shared_ptr<platform::GamesService> service;
    engine::Event<const AuthEventArgs&> onAuthChanged;
    mutable std::mutex mutex;
    std::optional<std::string> loggedPlayerId;
    std::optional<std::string> loggedPlayerName;
    std::atomic<bool> ongoingSignOperation{false};
    std::atomic<CloudFailure> lastFailure{CloudFailure::None};
};

}  // namespace game
