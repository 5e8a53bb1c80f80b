/*
 * Chooses the cloud clients and owns them: the dummies when the CloudService setting is "dummy",
 * otherwise two Laneloop Cloud clients that share one GamesService. The saved-games client gets a
 * reference to this registry and reaches the sign-in state through Auth(), so auth is created
 * before it and destroyed after it.
 */
#include "game/cloud/GameServices.h"

#include <memory>

#include "game/cloud/DummyAuthClient.h"
#include "game/cloud/DummySavedGamesClient.h"
#include "game/cloud/LaneloopCloudAuthClient.h"
#include "game/cloud/LaneloopCloudGameServicesClient.h"
#include "game/cloud/LaneloopCloudSavedGamesClient.h"
#include "game/core/Deployment.h"
#include "game/core/Slot.h"
#include "platform/gamesservice/GamesService.h"

namespace game {
GameServices& GameServices::Instance() {
    return Slot<GameServices>::GetOrMake([] {
        if (Deployment::Settings().CloudService == "dummy") return std::make_unique<GameServices>(DummyClients{});
        return std::make_unique<GameServices>(LaneloopCloudGameServicesClient::Init());
    });
}

GameServices::GameServices(std::shared_ptr<platform::GamesService> service) { InitClients(std::move(service)); }

GameServices::GameServices(DummyClients) {
    platformName = "Dummy cloud";
    auth = std::make_unique<DummyAuthClient>();
    savedGames = std::make_unique<DummySavedGamesClient>(*this);
}

GameServices::~GameServices() {
    savedGames.reset();
    auth.reset();
}

void GameServices::InitClients(std::shared_ptr<platform::GamesService> service) {
    // A null service also ends up as "Cloud folder", because the description is read only when
    // there is a service.
    platformName = service && service->Describe().starts_with("webdav:") ? "WebDAV" : "Cloud folder";
    auth = std::make_unique<LaneloopCloudAuthClient>(service);
    // The service is moved only here, after the auth client has taken its own share; the other
    // order would leave auth with null.
    savedGames = std::make_unique<LaneloopCloudSavedGamesClient>(*this, std::move(service));
}

}  // namespace game
