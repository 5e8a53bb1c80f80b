#pragma once
// The race display's hub, the one piece the race controller talks to: the
// themed background, the countdown, the lap counter and its score markers,
// the first-race tutorial, the pause popup, and the game-over popup with its
// cloud prompts once the race has ended.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "game/race/display/RaceServices.h"
#include "game/race/scene/RaceView.h"

namespace engine {
class Animator;
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class CarPrefab;
class Countdown;
class Game;
class GameBackground;
class LapCounter;
class LosePopup;
class PauseMenu;
class Popup;
class ScorePoint;
class TutorialPopup;

class GameUI : public engine::Component, public IRaceView {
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
        LosePopup* losePopup = nullptr;
    };
    void SetParts(Parts p) { parts = std::move(p); }
    // Also hands them to the countdown, the lesson, the backdrop and the game-over popup.
    void SetServices(const RaceServices& given);
    [[nodiscard]] Game* Race() const { return services.race.Get(); }
    [[nodiscard]] const Parts& GetParts() const { return parts; }

    void ShowGame() override;
    void StartCountdown() override;
    void ChangeBackground() override;
    void ShowTutorial() override;
    game::ScorePoint* ScorePoint(int points, engine::Transform& checkpoint, bool pointOnOtherSide);
    void ShowPoint(int points, engine::Transform& checkpoint, bool pointOnOtherSide) override {
        ScorePoint(points, checkpoint, pointOnOtherSide);
    }
    void OpenSettings();
    void CloseSettings();
    // The pause key: pause a running race, resume a paused one.
    void TogglePause();
    // Opens the pause popup unless the race is over or already paused.
    void PauseRunningRace();
    // The pause popup's restart: a new race in this scene.
    void RestartRace();
    // The race end's hand-over: what the ads do next, then the game-over popup.
    void GameOver(std::int32_t totalCoinsBefore, std::int32_t coinsEarned, bool newHighScore) override;
    // The next track or car the coins before the race did not reach is within reach of coins now.
    [[nodiscard]] bool GoalAchieved(std::int32_t totalCoinsBefore, std::int32_t coins) const;
    void DisplayConflictsPrompt() override;
    // At most once while this scene lives, however many races it holds.
    void DisplaySaveErrorPrompt() override;
    [[nodiscard]] bool SaveErrorDisplayed() const { return saveErrorDisplayed; }

    void Awake() override;

private:
    Parts parts;
    RaceServices services;
    engine::Animator* animator = nullptr;
    bool saveErrorDisplayed = false;
    std::vector<CarPrefab*> cars;          // scratch, kept between points
    std::vector<engine::Vec2> carPoints;
};

}  // namespace game
