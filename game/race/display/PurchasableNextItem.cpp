/*
 * Animates one purchase goal: a number counting up and a bar filling towards a price. SetData puts
 * in the starting coins and the price and must come before AddCoins, which runs two coroutines
 * side by side, CountCoins for the number and FillBar for the bar. When the count ends at or above
 * the price, the reached labels and the "Complete" trigger follow. SetData and a game restart both
 * stop the coroutines and send the animator back with "Reset".
 */
#include "game/race/display/PurchasableNextItem.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/locale/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/Saturate.h"
#include "game/race/scene/Game.h"

namespace game {

PurchasableNextItem::CounterPace PurchasableNextItem::PaceFor(std::int32_t coins) {
    // Larger amounts take bigger steps, so the run stays short: 100 coins take 25 steps of 4 and
    // about 1.25 seconds, 101 take 13 steps, the last of 5, and about 0.26 seconds.
    if (coins >= 101) return {8, 0.02f};
    if (coins >= 51) return {4, 0.05f};
    if (coins >= 11) return {2, 0.05f};
    if (coins >= 6) return {1, 0.1f};
    return {1, 0.2f};
}

void PurchasableNextItem::Awake() {
    animator = gameObject().GetComponent<engine::Animator>();
    button = gameObject().GetComponent<engine::Button>();
    restartSubscription = Game::OnGameRestart().Subscribe([this] { OnGameRestart(); });
}

void PurchasableNextItem::OnDestroy() { restartSubscription.Reset(); }

void PurchasableNextItem::SetData(std::int32_t before, std::int32_t target, Action click) {
    // Comes first, since a counter still running would write its old total over the new
    // coinsBefore.
    StopAnimations();
    coinsBefore = before;
    targetCoins = target;
    onClick = std::move(click);
    if (parts.coinsBeforeText != nullptr) parts.coinsBeforeText->SetText(engine::Localization::FormatN0(before));
    if (parts.targetCoinsText != nullptr) parts.targetCoinsText->SetText(engine::Localization::FormatN0(target));
    if (parts.progressBar != nullptr) parts.progressBar->SetWidth(0.0f);
    reached = false;
    ShowLabels();
    ResetAnimations();
}

void PurchasableNextItem::SetLabels(Labels l) {
    labels = std::move(l);
    ShowLabels();
}

void PurchasableNextItem::ShowLabels() {
    if (parts.titleText != nullptr) parts.titleText->SetText(reached ? labels.reachedTitle : labels.title);
    if (parts.nameText != nullptr) parts.nameText->SetText(labels.name);
    if (parts.noteText != nullptr) {
        parts.noteText->SetText(labels.reachedNote);
        parts.noteText->gameObject().SetActive(reached && !labels.reachedNote.empty());
    }
}

void PurchasableNextItem::AddCoins(std::int32_t coins) {
    // A counter still running ends where it would have ended, and this one
    // counts on from there: the end state is that of the calls one after another.
    if (counting) {
        StopRoutine(coinsAnimCoroutine);
        counting = false;
        // From 100 coins, AddCoins(30) and then AddCoins(20) during the run makes the second count
        // start at 130 and end at 150.
        coinsBefore = countingTo;
    }
    StopRoutine(progressAnimCoroutine);
    progressAnimCoroutine = StartRoutine(FillBar(coins));
    countingTo = SaturatingAdd(coinsBefore, std::max(coins, 0));
    // Set before the routine starts: with no coins to count it never waits, and clears the flag
    // itself at its end.
    counting = true;
    coinsAnimCoroutine = StartRoutine(CountCoins(coins));
}

engine::Routine PurchasableNextItem::CountCoins(std::int32_t coins) {
    std::int32_t remaining = coins;
    std::int32_t total = coinsBefore;
    const CounterPace pace = PaceFor(remaining);
    while (remaining > 0) {
        const std::int32_t step = std::min(pace.step, remaining);
        remaining -= step;
        total = SaturatingAdd(total, step);
        if (parts.coinsBeforeText != nullptr) parts.coinsBeforeText->SetText(engine::Localization::FormatN0(total));
        co_await engine::WaitForSeconds(pace.pause);
    }
    // Checked once after the loop, so the labels change when the number has stopped. It also holds
    // for zero coins if the start already covers the price.
    if (total >= targetCoins) {
        if (animator != nullptr) animator->SetTrigger("Complete");
        reached = true;
        ShowLabels();
    }
    coinsBefore = total;
    counting = false;
}

engine::Routine PurchasableNextItem::FillBar(std::int32_t coins) {
    const float full = parts.progressFullBar != nullptr ? parts.progressFullBar->SizeDelta().x : 0.0f;
    // Added as doubles, so two large amounts cannot overflow. With 150 coins before, 50 new and a
    // price of 400 the ratio is 0.5 and the bar ends half full; a price of zero or less counts as
    // full.
    const double ratio = targetCoins > 0 ? (static_cast<double>(coins) + static_cast<double>(coinsBefore)) / targetCoins : 1.0;
    const float target = ratio < 1.0 ? full * static_cast<float>(std::max(ratio, 0.0)) : full;
    float t = 0.0f;
    for (;;) {
        // Half a unit per second makes the fill last two seconds. The width is set before the exit
        // test, so the last frame draws the curve at exactly 1.
        t += 0.5f * engine::Time::DeltaTime();
        if (parts.progressBar != nullptr) {
            parts.progressBar->SetWidth(target * parts.progressAnimation.Evaluate(std::clamp(t, 0.0f, 1.0f)));
        }
        if (t >= 1.0f) break;
        co_await engine::NextFrame();
    }
}

void PurchasableNextItem::StopAnimations() {
    StopRoutine(coinsAnimCoroutine);
    StopRoutine(progressAnimCoroutine);
    // A stopped CountCoins never gets to its own last line, so the flag is cleared here.
    counting = false;
}

void PurchasableNextItem::Clicked() {
    if (onClick) onClick();
}

void PurchasableNextItem::Interactable(bool value) {
    if (button != nullptr) button->SetInteractable(value);
}

void PurchasableNextItem::Active(bool value) { gameObject().SetActive(value); }

void PurchasableNextItem::OnGameRestart() {
    StopAnimations();
    reached = false;
    ShowLabels();
    ResetAnimations();
}

void PurchasableNextItem::ResetAnimations() {
    if (animator != nullptr) animator->SetTrigger("Reset");
}

}  // namespace game
