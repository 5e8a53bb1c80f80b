#include "game/race/display/GameUI.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "game/race/display/Countdown.h"
#include "game/race/display/GameBackground.h"
#include "game/race/display/LapCounter.h"
#include "game/race/display/PauseMenu.h"
#include "game/race/display/ScorePoint.h"
#include "game/race/display/TutorialPopup.h"
#include "game/race/scene/Game.h"
#include "game/ui/Popup.h"

namespace game {

void GameUI::Awake() { animator = gameObject().GetComponent<engine::Animator>(); }

void GameUI::ShowGame() {
    if (animator != nullptr) animator->SetBool("Visible", true);
}

void GameUI::StartCountdown() {
    if (parts.countdown != nullptr) parts.countdown->Count();
}

void GameUI::ChangeBackground() {
    if (parts.background != nullptr) parts.background->ChangeColor();
}

void GameUI::ShowTutorial() {
    if (parts.tutorialPopup == nullptr) return;
    parts.tutorialPopup->gameObject().SetActive(true);
    if (Popup* p = parts.tutorialPopup->GetPopup()) p->Show();
}

game::ScorePoint* GameUI::ScorePoint(int points, engine::Transform& checkpoint, bool pointOnOtherSide) {
    if (parts.lapCounter != nullptr) parts.lapCounter->PointScored(points);
    if (!parts.scorePointPrefab || parts.scorePointContainer == nullptr) return nullptr;
    engine::GameObject& marker = engine::Templates::Instantiate(parts.scorePointPrefab, parts.scorePointContainer);
    auto* score = marker.GetComponent<game::ScorePoint>();
    if (score != nullptr) score->SetWorldPosition(game::ScorePoint::MarkerPosition(checkpoint, pointOnOtherSide));
    return score;
}

void GameUI::OpenSettings() {
    if (Game* game = Game::Instance()) game->Pause();
    if (parts.pauseMenu != nullptr) {
        const Game* game = Game::Instance();
        parts.pauseMenu->SetRaceOver(game != nullptr && game->IsGameOver());
    }
    if (parts.pausePopup != nullptr) parts.pausePopup->Show();
}

void GameUI::CloseSettings() {
    if (Game* game = Game::Instance()) game->Unpause();
    if (parts.pausePopup != nullptr) parts.pausePopup->Hide();
}

void GameUI::TogglePause() {
    const Game* game = Game::Instance();
    if (game == nullptr || parts.pausePopup == nullptr) return;
    if (!parts.pausePopup->IsShown()) {
        if (!game->IsGameOver()) OpenSettings();
    } else if (!game->IsGameOver()) {
        CloseSettings();
    }
}

void GameUI::RestartRace() {
    if (Game* game = Game::Instance()) {
        game->Unpause();
        game->Restart();
    }
    if (parts.pausePopup != nullptr) parts.pausePopup->Hide();
}

void GameUI::RaceStopped() {
    if (parts.pausePopup != nullptr && !parts.pausePopup->IsShown()) OpenSettings();
}

}  // namespace game
