#pragma once
// What the race controller shows on the display above it: the display's
// GameUI implements it, so the race needs nothing of the display's room.
#include <cstdint>

namespace engine {
class Transform;
}

namespace game {

class IRaceView {
public:
    virtual ~IRaceView() = default;
    // The themed backdrop for a new race.
    virtual void ChangeBackground() = 0;
    virtual void ShowTutorial() = 0;
    // The heads-up display over the race.
    virtual void ShowGame() = 0;
    virtual void StartCountdown() = 0;
    // The race's points went up at this checkpoint.
    virtual void ShowPoint(int points, engine::Transform& checkpoint, bool pointOnOtherSide) = 0;
    // The race end's hand-over to the game-over popup.
    virtual void GameOver(std::int32_t totalCoinsBefore, std::int32_t coinsEarned, bool newHighScore) = 0;
    // The cloud save after the race found a conflict, or failed.
    virtual void DisplayConflictsPrompt() = 0;
    virtual void DisplaySaveErrorPrompt() = 0;
};

}  // namespace game
