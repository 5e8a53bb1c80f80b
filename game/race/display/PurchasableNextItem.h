#pragma once
// One next-item element of the game-over popup: how far the coins have come
// towards the next track or car. A counter runs up from the coins before the
// race, a bar fills towards the price, and "Complete" fires once the price is
// reached; pressing it takes the player to the item. It names the item, and
// once the price is reached says so and names the one the row moves on to.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/anim/Curve.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class Animator;
class Button;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class PurchasableNextItem : public engine::Component {
public:
    using Action = std::function<void()>;
    struct Parts {
        engine::Text* coinsBeforeText = nullptr;
        engine::Text* targetCoinsText = nullptr;
        engine::RectTransform* progressBar = nullptr;
        engine::RectTransform* progressFullBar = nullptr;
        engine::Curve progressAnimation = engine::Curve::EaseOut();
        engine::Text* titleText = nullptr;  // "Next track", or that it is affordable
        engine::Text* nameText = nullptr;   // the item's name
        engine::Text* noteText = nullptr;   // on the full bar: the item the row moves on to
    };
    // What the element says before and after the price is reached.
    struct Labels {
        std::string title;
        std::string name;
        std::string reachedTitle;
        std::string reachedNote;
    };
    // How the counter runs: coins per step and the pause after each, chosen once from the amount.
    struct CounterPace {
        std::int32_t step;
        float pause;
    };
    [[nodiscard]] static CounterPace PaceFor(std::int32_t coins);

    void SetParts(Parts p) { parts = std::move(p); }
    [[nodiscard]] const Parts& GetParts() const { return parts; }
    void SetData(std::int32_t coinsBefore, std::int32_t targetCoins, Action onClick);
    // Shown from now on; once reached, the reached texts (also when already reached).
    void SetLabels(Labels l);
    [[nodiscard]] bool Reached() const { return reached; }
    void AddCoins(std::int32_t coins);
    void Clicked();
    void Interactable(bool value);
    void Active(bool value);
    void OnGameRestart();
    void ResetAnimations();

    [[nodiscard]] std::int32_t CoinsBefore() const { return coinsBefore; }
    [[nodiscard]] std::int32_t TargetCoins() const { return targetCoins; }
    [[nodiscard]] bool Counting() const { return counting; }

    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine CountCoins(std::int32_t coins);
    engine::Routine FillBar(std::int32_t coins);
    void StopAnimations();
    void ShowLabels();

    Parts parts;
    engine::Animator* animator = nullptr;
    engine::Button* button = nullptr;
    Action onClick;
    std::int32_t coinsBefore = 0;
    std::int32_t targetCoins = 0;
    // Where the running counter will end: a second AddCoins counts on from there.
    std::int32_t countingTo = 0;
    bool counting = false;
    bool reached = false;
    Labels labels;
    engine::RoutineHandle coinsAnimCoroutine;
    engine::RoutineHandle progressAnimCoroutine;
    engine::Subscription restartSubscription;
};

}  // namespace game
