/*
 * Copies the cloud fields of the deployment settings into the platform's setup, builds a
 * saved-game store from it and wraps that in a games service.
 */
#include "game/cloud/LaneloopCloudGameServicesClient.h"

#include "platform/gamesservice/GamesService.h"
#include "platform/gamesservice/GamesServiceSetup.h"

namespace game {

std::shared_ptr<platform::GamesService> LaneloopCloudGameServicesClient::Init() {
    return Init(Deployment::Settings());
}

// Builds a new service per call, so clients meant to share one need the same pointer.
std::shared_ptr<platform::GamesService> LaneloopCloudGameServicesClient::Init(const DeploymentSettings& settings) {
    platform::GamesServiceSettings setup;
    setup.Service = settings.CloudService;
    setup.PlayerName = settings.CloudPlayerName;
    setup.User = settings.CloudUser;
    setup.Password = settings.CloudPassword;
    setup.CredentialsFile = settings.CloudCredentialsFile;
    return std::make_shared<platform::GamesService>(platform::MakeSavedGameStore(setup));
}

}  // namespace game
