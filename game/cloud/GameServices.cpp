/*
 * Creates and owns the pair of clients, auth and saved games, for either the real service or the
 * in-memory dummies. Instance picks the kind from the deployment settings on first use; the
 * constructors can also be called directly with a service or the DummyClients tag. The saved-games
 * client receives a reference to this registry, which is why the object cannot be copied.
 */
#include "game/cloud/GameServices.h"

#include <mutex>

#include "game/cloud/DummyAuthClient.h"
#include "game/cloud/DummySavedGamesClient.h"
#include "game/cloud/LaneloopCloudAuthClient.h"
#include "game/cloud/LaneloopCloudGameServicesClient.h"
#include "game/cloud/LaneloopCloudSavedGamesClient.h"
#include "game/core/Deployment.h"
#include "platform/gamesservice/GamesService.h"

namespace game {
namespace {

std::mutex& InstanceMutex() {
    static std::mutex m;
    return m;
}
std::unique_ptr<GameServices>& InstanceSlot() {
    static std::unique_ptr<GameServices> instance;
    return instance;
}

}  // namespace

GameServices& GameServices::Instance() {
    // Held through the creation, so two threads calling for the first time cannot build two
    // registries. The returned reference lasts until SetInstanceForTests replaces the object.
    std::lock_guard lock(InstanceMutex());
    auto& instance = InstanceSlot();
    if (!instance) {
        if (Deployment::Settings().CloudService == "dummy") {
            instance = std::make_unique<GameServices>(DummyClients{});
        } else {
            instance = std::make_unique<GameServices>(LaneloopCloudGameServicesClient::Init());
        }
    }
    return *instance;
}

void GameServices::SetInstanceForTests(std::unique_ptr<GameServices> services) {
    std::lock_guard lock(InstanceMutex());
    InstanceSlot() = std::move(services);
}

GameServices::GameServices(std::shared_ptr<platform::GamesService> service) { InitClients(std::move(service)); }

GameServices::GameServices(DummyClients) {
    platformName = "Dummy cloud";
    auth = std::make_unique<DummyAuthClient>();
    savedGames = std::make_unique<DummySavedGamesClient>(*this);
}

GameServices::~GameServices() {
    // Spelled out so that the order does not hang on how the members are declared.
    savedGames.reset();
    auth.reset();
}

void GameServices::InitClients(std::shared_ptr<platform::GamesService> service) {
    // A null service also gets the name "Cloud folder". The pointer is moved from only in the last
    // line, after the name and the auth client have used it.
    platformName = service && service->Describe().starts_with("webdav:") ? "WebDAV" : "Cloud folder";
    auth = std::make_unique<LaneloopCloudAuthClient>(service);
    savedGames = std::make_unique<LaneloopCloudSavedGamesClient>(*this, std::move(service));
}

}  // namespace game
