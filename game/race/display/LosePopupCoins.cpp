/*
 * Counts the race's coins up in the text and ends with a short pop in scale. DisplayCoins and
 * ExtraCoinsAdded start the same Count routine, and its handle lets a new count or a race restart
 * stop the one running. At the end of the first count LosePopup is told, and it moves the goal
 * items on.
 */
#include "game/race/display/LosePopupCoins.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Curve.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/locale/Localization.h"
#include "engine/ui/Text.h"
#include "game/race/display/LosePopup.h"
#include "game/race/scene/Game.h"

namespace game {

void LosePopupCoins::Awake() {
    restart = Game::OnGameRestart().Subscribe([this] { OnGameRestart(); });
}

void LosePopupCoins::OnDestroy() { restart.Reset(); }

void LosePopupCoins::DisplayCoins(std::int32_t coins) {
    StopRoutine(counter);
    counter = StartRoutine(Count(0, coins, true));
}

void LosePopupCoins::ExtraCoinsAdded(std::int32_t coins) {
    StopRoutine(counter);
    // Goes from 30 to 60 for 30 coins. The false keeps Count from calling CoinsDisplayed, which
    // LosePopup::ExtraCoinsAdded calls itself.
    counter = StartRoutine(Count(coins, static_cast<std::int64_t>(coins) * 2, false));
}

void LosePopupCoins::CoinsDisplayed() {
    if (losePopup != nullptr) losePopup->CoinsDisplayed();
}

void LosePopupCoins::OnGameRestart() {
    // A stopped Count does not reach its last lines, so the flag and the scale are reset here.
    StopRoutine(counter);
    counting = false;
    if (popTarget != nullptr) popTarget->SetLocalScale(1.0f);
}

engine::Routine LosePopupCoins::Count(std::int64_t from, std::int64_t to, bool thenDisplayed) {
    counting = true;
    // Eased, so the last coins tick slowly; the text changes only when the number does.
    const engine::Curve ease = engine::Curve::EaseOut();
    // Below any amount counted here, so the first pass writes the text even when from is 0.
    std::int64_t shown = -1;
    float t = 0.0f;
    for (;;) {
        const float k = ease.Evaluate(std::clamp(t / CountSeconds, 0.0f, 1.0f));
        const auto value = from + static_cast<std::int64_t>(std::llround(static_cast<double>(to - from) * static_cast<double>(k)));
        if (value != shown && coinsText != nullptr) {
            coinsText->SetText(engine::Localization::FormatN0(value));
            shown = value;
        }
        // Checked after the text is set, so the count ends exactly on its target, however long the
        // last frame was.
        if (t >= CountSeconds) break;
        co_await engine::NextFrame();
        t += engine::Time::DeltaTime();
    }
    // The pop: up and back.
    for (float p = 0.0f; p < PopSeconds && popTarget != nullptr; p += engine::Time::DeltaTime()) {
        // Half a sine wave: scale 1 at the start, 1.25 halfway, and back towards 1.
        popTarget->SetLocalScale(1.0f + 0.25f * std::sin(3.14159265f * p / PopSeconds));
        co_await engine::NextFrame();
    }
    if (popTarget != nullptr) popTarget->SetLocalScale(1.0f);
    counting = false;
    if (thenDisplayed) CoinsDisplayed();
}

}  // namespace game
