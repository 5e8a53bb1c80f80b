#pragma once
// The race display's hub, the one piece the race controller talks to: the
// themed background, the countdown, the lap counter and its score markers,
// the first-race tutorial and the pause popup.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"

namespace engine {
class Animator;
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class Countdown;
class GameBackground;
class LapCounter;
class PauseMenu;
class Popup;
class ScorePoint;
class TutorialPopup;

class GameUI : public engine::Component {
public:
    struct Parts {
        Popup* pausePopup = nullptr;
        TutorialPopup* tutorialPopup = nullptr;
        engine::GameObject* scorePointContainer = nullptr;
        engine::Template scorePointPrefab;
        Countdown* countdown = nullptr;
        LapCounter* lapCounter = nullptr;
        GameBackground* background = nullptr;
        PauseMenu* pauseMenu = nullptr;  // told when the race is over
    };
    void SetParts(Parts p) { parts = std::move(p); }
    [[nodiscard]] const Parts& GetParts() const { return parts; }

    void ShowGame();
    void StartCountdown();
    void ChangeBackground();
    void ShowTutorial();
    game::ScorePoint* ScorePoint(int points, engine::Transform& checkpoint, bool pointOnOtherSide);
    void OpenSettings();
    void CloseSettings();
    // The pause key: pause a running race, resume a paused one.
    void TogglePause();
    // The pause popup's restart: a new race in this scene.
    void RestartRace();
    // Every car has stopped after the crash: offer a new race.
    void RaceStopped();

    void Awake() override;

private:
    Parts parts;
    engine::Animator* animator = nullptr;
};

}  // namespace game
