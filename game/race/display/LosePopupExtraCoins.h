#pragma once
// The extra-coins offer on the game-over popup: watch a video, be paid the
// race's coins a second time. Outside the daily limit of the get-coins popup.
// One offer pays once: once rewarded (or while a video runs) the button does nothing.
#include <cstdint>

#include "engine/core/Component.h"
#include "game/race/display/RaceServices.h"

namespace engine {
class Animator;
}

namespace game {

class LosePopup;

class LosePopupExtraCoins : public engine::Component {
public:
    // The ads that show the video, the manager that pays, the cloud that keeps the coins.
    void SetServices(const RaceServices& given) { services = given; }
    void Offer(std::int32_t coins);
    void Visible(bool v);
    void WatchExtraCoinsVideo();

    [[nodiscard]] std::int32_t GameCoins() const { return gameCoins; }
    [[nodiscard]] bool Paid() const { return paid; }

    void Awake() override;

private:
    engine::Animator* animator = nullptr;
    LosePopup* losePopup = nullptr;
    RaceServices services;
    std::int32_t gameCoins = 0;
    bool watching = false;
    bool paid = false;
};

}  // namespace game
