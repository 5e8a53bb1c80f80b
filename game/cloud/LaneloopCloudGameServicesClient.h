#pragma once
// Sets up Laneloop Cloud, our games service, from the deployment settings
// (CloudService, CloudPlayerName and the WebDAV credentials).
#include <memory>

#include "game/core/Deployment.h"

namespace platform {
class GamesService;
}

namespace game {

class LaneloopCloudGameServicesClient {
public:
    // The configured service, ready for sign-in.
    static std::shared_ptr<platform::GamesService> Init();
    static std::shared_ptr<platform::GamesService> Init(const DeploymentSettings& settings);
};

}  // namespace game
