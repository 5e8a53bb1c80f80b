#pragma once
// The start countdown: "3", "2", "1", "GO!" with their sounds. The closing
// state's exit releases the first car (OnCountdownExit).
#include <memory>

#include "engine/anim/StateBehaviour.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
class AnimatorController;
class AudioClip;
}  // namespace engine

namespace game {

class Game;
class Panel;

class Countdown : public engine::Component {
public:
    using Clip = std::shared_ptr<const engine::AudioClip>;
    // Names of the number pages below the countdown's object, in order.
    static constexpr const char* Pages[] = {"Three", "Two", "One", "Go"};
    static constexpr float NumberSeconds = 0.8f;
    static constexpr float GoSeconds = 0.7f;

    void SetSounds(Clip number, Clip start) {
        countdown = std::move(number);
        go = std::move(start);
    }
    void SetPanel(Panel* p) { panel = p; }
    // The race whose first car goes when the countdown closes.
    void SetRace(Game* race);
    [[nodiscard]] Game* Race() const { return game.Get(); }
    void Count();
    void PlayNumber();
    void PlayGo();
    [[nodiscard]] Panel* GetPanel() const { return panel; }
    // Set while Count() starts the numbers over.
    [[nodiscard]] bool Restarting() const { return restarting; }

    // The countdown's animation, shared by every countdown.
    [[nodiscard]] static std::shared_ptr<const engine::AnimatorController> Controller();

    void Awake() override;

private:
    Clip countdown;
    Clip go;
    Panel* panel = nullptr;
    engine::Ref<Game> game;
    engine::Animator* animator = nullptr;
    bool restarting = false;
};

// Leaves the closing countdown state: hide the countdown, the first car goes.
class OnCountdownExit : public engine::StateBehaviour {
public:
    void OnStateExit(engine::Animator& animator) override;
};

}  // namespace game
