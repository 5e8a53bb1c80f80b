#pragma once
// The ways back to the main menu that land on something: the carousel on a
// track, or the garage. Used wherever the game points the player at an item
// (the game-over goals, a house ad's "Show me").
#include <string>

#include "engine/core/Component.h"
#include "game/ads/HouseAdDestinations.h"

namespace game {

class MenuNavigation {
public:
    static void OpenOnTrack(const std::string& trackId);
    static void OpenGarage();
};

// Fills the house ads' destination slot while it lives (on the managers' object).
class HouseAdNavigation : public engine::Component, public IHouseAdDestinations {
public:
    void Awake() override { HouseAdDestinations::Claim(*this); }
    void OnDestroy() override { HouseAdDestinations::Release(*this); }
    void Open(const HouseAdItem& item) override;
};

}  // namespace game
