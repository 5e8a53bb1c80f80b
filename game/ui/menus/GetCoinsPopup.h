#pragma once
// The menu's get-coins popup: a rewarded video pays a fixed amount, at most
// five times a calendar day; an overlay shows the coins once the video has gone.
#include <cstdint>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/ui/IDisplayable.h"
#include "game/ui/Message.h"

namespace engine {
class Animator;
class Text;
}  // namespace engine

namespace game {

class AdsManager;
class AudioManager;
class GameManager;
class MessagesManager;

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
    // Who shows the video, pays the coins (and asks its cloud save to save),
    // says the day's limit is reached and rings the coins. A missing one is skipped.
    struct Managers {
        engine::Ref<GameManager> game;
        engine::Ref<AdsManager> ads;
        engine::Ref<MessagesManager> messages;
        engine::Ref<AudioManager> audio;
    };
    void SetManagers(Managers m) { managers = std::move(m); }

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
    Managers managers;
    bool showingAd = false;
    engine::Subscription coinsUpdated;
};

}  // namespace game
