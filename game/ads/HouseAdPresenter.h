#pragma once
// Puts the house network's ads on the screen, in the game's own look: the
// level ad as a card for a locked track or car, the rewarded video as a
// short spot on a locked track with a countdown. Each ad is its own canvas,
// "HouseAd", above everything else. Each offers a way to the item it
// promotes ("Show me", where HouseAdDestinations leads).
#include <memory>
#include <string>

#include "game/ads/HouseAdInventory.h"
#include "platform/ads/AdPresenter.h"

namespace engine {
class GameObject;
}

namespace game {

class HouseAdPresenter : public platform::ads::AdPresenter {
public:
    static constexpr const char* RootName = "HouseAd";

    // Makes this the network's presenter (once per process is enough).
    static void Install();

    void Present(platform::ads::AdFormat format, const std::string& adUnitId,
                 std::shared_ptr<platform::ads::AdSession> session) override;

    // The two looks, also for galleries and screenshots.
    static engine::GameObject& BuildCard(const HouseAdItem& item, std::shared_ptr<platform::ads::AdSession> session);
    static engine::GameObject& BuildSpot(const HouseAdItem& track, std::shared_ptr<platform::ads::AdSession> session);
};

}  // namespace game
