#pragma once
// The game-over popup's coins: the amount counts up from 0 with a pop at the
// end, then the next-item counters start; a paid extra-coins video counts it
// on to twice the race's coins.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class Animator;
class Text;
class Transform;
}  // namespace engine

namespace game {

class LosePopup;

class LosePopupCoins : public engine::Component {
public:
    static constexpr float CountSeconds = 0.9f;
    static constexpr float PopSeconds = 0.25f;

    void SetParts(LosePopup* popup, engine::Text* text, engine::Transform* pop) {
        losePopup = popup;
        coinsText = text;
        popTarget = pop;
    }
    void DisplayCoins(std::int32_t coins);
    void ExtraCoinsAdded(std::int32_t coins);
    void CoinsDisplayed();
    void OnGameRestart();
    [[nodiscard]] bool Counting() const { return counting; }

    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine Count(std::int64_t from, std::int64_t to, bool thenDisplayed);

    LosePopup* losePopup = nullptr;
    engine::Text* coinsText = nullptr;
    engine::Transform* popTarget = nullptr;
    engine::RoutineHandle counter;
    bool counting = false;
    engine::Subscription restart;
};

}  // namespace game
