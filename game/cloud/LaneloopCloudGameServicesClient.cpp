#include "game/cloud/LaneloopCloudGameServicesClient.h"

#include "engine/core/Paths.h"
#include "platform/gamesservice/GamesService.h"
#include "platform/gamesservice/GamesServiceSetup.h"

namespace game {

std::shared_ptr<platform::GamesService> LaneloopCloudGameServicesClient::Init() {
    return Init(Deployment::Settings());
}

std::shared_ptr<platform::GamesService> LaneloopCloudGameServicesClient::Init(const DeploymentSettings& settings) {
    platform::GamesServiceSettings setup;
    setup.Service = settings.CloudService;
    setup.PlayerName = settings.CloudPlayerName;
    setup.User = settings.CloudUser;
    setup.Password = settings.CloudPassword;
    setup.CredentialsFile = settings.CloudCredentialsFile;
    // A chosen data folder (a demo, a benchmark, a second profile) keeps its
    // own slot unless a service is set: only the default profile adopts the
    // player's progress from the shared default folder.
    if (engine::Paths::DataDirChosen()) setup.DefaultFolder = engine::Paths::DataDir() / "cloud";
    setup.DataFolder = engine::Paths::DataDir();
    return std::make_shared<platform::GamesService>(platform::MakeSavedGameStore(setup));
}

}  // namespace game
