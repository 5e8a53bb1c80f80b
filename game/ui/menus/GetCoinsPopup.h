#pragma once
// The menu's get-coins popup: a rewarded video pays a fixed amount, at most
// five times a calendar day; an overlay shows the coins once the video has gone.
#include <cstdint>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/ui/IDisplayable.h"
#include "game/ui/Message.h"

namespace engine {
class Animator;
class Text;
}  // namespace engine

namespace game {

class GetCoinsPopup : public engine::Component, public IDisplayable {
public:
    struct Parts {
        engine::Animator* addingCoins = nullptr;  // the overlay, trigger "Show"
        engine::Text* addingText = nullptr;
        engine::Text* addedText = nullptr;
        engine::Text* watchVideoCoins = nullptr;
        Message videoLimitReachedMessage{"coins.limit"};
    };
    void SetParts(Parts p) { parts = std::move(p); }

    void OnShow() override;
    void OnHide() override;
    void WatchRewardedVideo();
    void OnCoinsUpdated(std::optional<std::int32_t> added);

    [[nodiscard]] bool ShowingAd() const { return showingAd; }
    // What the daily count becomes when a video pays: read when the reward
    // arrives, so a video across midnight counts for the new day.
    [[nodiscard]] static std::int32_t CountAfterReward();

    void OnDestroy() override;

private:
    engine::Routine ShowAddingCoins(std::int32_t coins);

    Parts parts;
    bool showingAd = false;
    engine::Subscription coinsUpdated;
};

}  // namespace game
