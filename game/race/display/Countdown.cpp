/*
 * Runs the start countdown as an animation whose states drive the sounds, the panel and the
 * release of the first car. Count shows the panel and starts the state chain from Hidden, or jumps
 * back to the first number if one is already running. Each state shows its own page and plays a
 * sound on entry, and leaving the last state hides the panel and lets the car go. A flag on the
 * countdown tells that natural ending from a restart.
 */
#include "game/race/display/Countdown.h"

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "game/race/cars/EffectPlayer.h"
#include "game/race/scene/Game.h"
#include "game/ui/Panel.h"

namespace game {

void Countdown::Awake() { animator = gameObject().GetComponent<engine::Animator>(); }

void Countdown::Count() {
    if (panel != nullptr) panel->Toggle(true, true);
    // Without an animator the panel still opens, but no state is ever left, so nothing here
    // releases a car.
    if (animator == nullptr) return;
    // A restart at any moment of the countdown counts again from 3. Leaving
    // "GO!" this way must not release a car: the new race's first car waits
    // for the new countdown.
    if (animator->IsInState("Three") || animator->IsInState("Two") || animator->IsInState("One") ||
        animator->IsInState("Go")) {
        // The flag covers only the Play call, because leaving Go happens inside it: OnStateExit
        // then sees Restarting and neither hides the panel nor releases a car.
        restarting = true;
        animator->Play("Three");
        restarting = false;
    } else {
        animator->SetTrigger("Count");
    }
}

void Countdown::PlayNumber() { EffectPlayer::PlayEffect(countdown, 1.0f); }

void Countdown::PlayGo() { EffectPlayer::PlayEffect(go, 1.0f); }

void OnCountdownExit::OnStateExit(engine::Animator& animator) {
    auto* c = animator.gameObject().GetComponent<Countdown>();
    if (c == nullptr || c->Restarting()) return;
    if (Panel* p = c->GetPanel()) p->Toggle(false, true);
    if (Game* game = c->Race()) game->ReleaseCar();
}

std::shared_ptr<const engine::AnimatorController> Countdown::Controller() {
    // Built at the first call and shared, so its callbacks hold no countdown of their own: each
    // finds the one on the object of the animator passed in.
    static const std::shared_ptr<const engine::AnimatorController> controller = [] {
        auto c = std::make_shared<engine::AnimatorController>();
        c->AddTrigger("Count");
        auto& hidden = c->AddState("Hidden");
        std::vector<engine::ActiveKey> none = {{0.0f, false}};
        for (const char* page : Pages) hidden.Active(page, none);
        const auto number = [](engine::Animator& a) {
            if (auto* cd = a.gameObject().GetComponent<Countdown>()) cd->PlayNumber();
        };
        const auto start = [](engine::Animator& a) {
            if (auto* cd = a.gameObject().GetComponent<Countdown>()) cd->PlayGo();
        };
        for (int i = 0; i < 4; ++i) {
            // GO! grows from 0.3 to 1.25 while the numbers shrink from 1.8 to 0.9, and only its
            // state carries the exit behaviour.
            const bool isGo = i == 3;
            const float d = isGo ? GoSeconds : NumberSeconds;
            auto& s = c->AddState(Pages[i], d);
            for (int j = 0; j < 4; ++j) s.Active(Pages[j], {{0.0f, i == j}});
            // Pops in big, settles, fades towards the next number.
            s.floats.push_back({Pages[i], engine::AnimProperty::Scale,
                                engine::Curve({{0.0f, isGo ? 0.3f : 1.8f}, {0.22f, 1.0f}, {d, isGo ? 1.25f : 0.9f}})});
            // A number of 0.8 s is fully visible from 0.1 s to 0.56 s and gone at 0.8 s.
            s.floats.push_back({Pages[i], engine::AnimProperty::Alpha,
                                engine::Curve({{0.0f, 0.0f}, {0.1f, 1.0f}, {d * 0.7f, 1.0f}, {d, 0.0f}})});
            s.Event(0.0f, isGo ? start : number);
            if (isGo) s.Behaviour(std::make_shared<OnCountdownExit>());
        }
        // From the trigger to the release it takes 3 × 0.8 + 0.7 = 3.1 seconds of animation.
        c->AddTransition("Hidden", "Three").When("Count");
        c->AddTransition("Three", "Two").AtEnd();
        c->AddTransition("Two", "One").AtEnd();
        c->AddTransition("One", "Go").AtEnd();
        c->AddTransition("Go", "Hidden").AtEnd();
        return c;
    }();
    return controller;
}

void Countdown::SetRace(Game* race) { game = race; }

}  // namespace game
