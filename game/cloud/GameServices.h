#pragma once
// The process-wide registry of the games-service clients, created on first use.
#include <memory>
#include <string>

#include "game/cloud/IAuthClient.h"
#include "game/cloud/ISavedGamesClient.h"
#include "game/core/Slot.h"

namespace platform {
class GamesService;
}

namespace game {

class GameServices {
public:
    // The clients the deployment names: Laneloop Cloud, or the dummies for
    // "dummy"; made on first use (Slot<GameServices>: a test may Set its own).
    static GameServices& Instance();

    // Laneloop Cloud clients over `service` (tools, tests, and Instance).
    explicit GameServices(std::shared_ptr<platform::GamesService> service);
    struct DummyClients {};
    explicit GameServices(DummyClients);
    ~GameServices();
    GameServices(const GameServices&) = delete;
    GameServices& operator=(const GameServices&) = delete;

    IAuthClient& Auth() { return *auth; }
    [[nodiscard]] const IAuthClient& Auth() const { return *auth; }
    ISavedGamesClient& SavedGames() { return *savedGames; }
    // The service's name for the player: "Cloud folder", "WebDAV" (or "Dummy cloud").
    [[nodiscard]] const std::string& PlatformName() const { return platformName; }

private:
    void InitClients(std::shared_ptr<platform::GamesService> service);

    std::string platformName;
    std::unique_ptr<IAuthClient> auth;
    std::unique_ptr<ISavedGamesClient> savedGames;  // after auth: it asks auth, so it goes first
};

}  // namespace game
