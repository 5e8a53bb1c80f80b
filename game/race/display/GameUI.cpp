/*
 * Passes the race's events on to the parts of its display and turns the pause and restart controls
 * into calls on the race. SetParts has to come before SetServices, which hands the race, the
 * themes and the other services to the parts present at that moment. During a race each point
 * updates the counter and gets a marker placed clear of the cars; at the end GameOver asks the ads
 * what comes next and opens the game-over popup to match. Parts and services may be missing, and
 * the step that needs one is then skipped.
 */
#include "game/race/display/GameUI.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "game/ads/AdsManager.h"
#include "game/manager/GameManager.h"
#include "game/persistence/DataManager.h"
#include "game/progress/Cars.h"
#include "game/progress/Tracks.h"
#include "game/race/cars/CarBody.h"
#include "game/race/cars/CarPrefab.h"
#include "game/race/display/Countdown.h"
#include "game/race/display/GameBackground.h"
#include "game/race/display/LapCounter.h"
#include "game/race/display/LosePopup.h"
#include "game/race/display/PauseMenu.h"
#include "game/race/display/ScorePoint.h"
#include "game/race/display/TutorialPopup.h"
#include "game/race/scene/Game.h"
#include "game/race/track/Path.h"
#include "game/services/Analytics.h"
#include "game/ui/Popup.h"

namespace game {

void GameUI::Awake() { animator = gameObject().GetComponent<engine::Animator>(); }

void GameUI::SetServices(const RaceServices& given) {
    services = given;
    if (parts.countdown != nullptr) parts.countdown->SetRace(services.race.Get());
    if (parts.tutorialPopup != nullptr) parts.tutorialPopup->SetRace(services.race.Get());
    if (parts.background != nullptr) parts.background->SetThemes(services.themes.Get());
    if (parts.losePopup != nullptr) parts.losePopup->SetServices(services);
}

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

// Returns the marker that shows the point, new or joined, or null when none can be made. The
// counter is updated first, so the score is right even without a marker.
game::ScorePoint* GameUI::ScorePoint(int points, engine::Transform& checkpoint, bool pointOnOtherSide) {
    if (parts.lapCounter != nullptr) parts.lapCounter->PointScored(points);
    if (!parts.scorePointPrefab || parts.scorePointContainer == nullptr) return nullptr;
    // Beside the checkpoint, but not over a car, where one is or is about to be.
    carPoints.clear();
    if (const Game* race = services.race.Get()) {
        race->Cars(cars);
        for (const CarPrefab* car : cars) {
            const CarBody* body = car->Body();
            if (body == nullptr) continue;
            const engine::Vec2 now = body->transform().Position();
            const Path* lane = car->CurrentPath();
            const engine::Vec2 laneNow = lane != nullptr ? lane->GetPosition(car->CarProgress()) : now;
            // Samples where the car will be every 0.15 s over the first 70% of a marker's life.
            // The sample at 0 is the car's present place.
            for (float t = 0.0f; t <= game::ScorePoint::Lifetime * 0.7f; t += 0.15f) {
                const engine::Vec2 ahead = lane != nullptr ? lane->GetPosition(car->CarProgress() + car->CarSpeed() * t) : now;
                // Only the movement along the lane is added to the body's real position, so a car
                // off its lane keeps that offset: body at x 1.0, lane now at 0.8 and later at 2.8
                // gives 3.0. Without a lane the car counts as standing still.
                carPoints.push_back(now + (ahead - laneNow));
            }
        }
    }
    const std::vector<engine::Vec2> places = game::ScorePoint::MarkerPlaces(checkpoint, pointOnOtherSide);
    const engine::Vec2 place = game::ScorePoint::ClearOfCars(places, carPoints, game::ScorePoint::CarClearance);
    // A marker close by takes the point: markers never pile up at a crossing.
    const std::vector<game::ScorePoint*> live = parts.scorePointContainer->GetComponentsInChildren<game::ScorePoint>();
    if (game::ScorePoint* joined = game::ScorePoint::JoinedBy(live, place)) {
        joined->AddPoint();
        return joined;
    }
    engine::GameObject& marker = engine::Templates::Instantiate(parts.scorePointPrefab, parts.scorePointContainer);
    auto* score = marker.GetComponent<game::ScorePoint>();
    if (score == nullptr) return nullptr;
    score->SetWorldPosition(place);
    return score;
}

void GameUI::OpenSettings() {
    Game* game = services.race.Get();
    if (game != nullptr) game->Pause();
    // The menu learns whether the race is over before the popup shows. With no race the popup
    // still opens, as for a race not yet over.
    if (parts.pauseMenu != nullptr) parts.pauseMenu->SetRaceOver(game != nullptr && game->IsGameOver());
    if (parts.pausePopup != nullptr) parts.pausePopup->Show();
}

void GameUI::CloseSettings() {
    if (Game* game = services.race.Get()) game->Unpause();
    if (parts.pausePopup != nullptr) parts.pausePopup->Hide();
}

// Once the race is over the key does nothing: an open popup stays open, and PauseRunningRace
// refuses to open a closed one.
void GameUI::TogglePause() {
    const Game* game = services.race.Get();
    if (game == nullptr || parts.pausePopup == nullptr) return;
    if (!parts.pausePopup->IsShown()) {
        PauseRunningRace();
    } else if (!game->IsGameOver()) {
        CloseSettings();
    }
}

void GameUI::PauseRunningRace() {
    const Game* game = services.race.Get();
    if (game == nullptr || parts.pausePopup == nullptr || game->IsGameOver()) return;
    if (!parts.pausePopup->IsShown()) OpenSettings();
}

// The pause is lifted before Restart, so the new race does not start from a paused one.
void GameUI::RestartRace() {
    if (Game* game = services.race.Get()) {
        game->Unpause();
        game->Restart();
    }
    if (parts.pausePopup != nullptr) parts.pausePopup->Hide();
}

// The goals are chosen by the coins before the race and checked against the coins now. With 80
// before, a next track at 100 and 110 now, the goal is achieved; at a price of 150 it is not.
// Either goal is enough, and a missing one never counts.
bool GameUI::GoalAchieved(std::int32_t totalCoinsBefore, std::int32_t coins) const {
    const Tracks* tracks = services.tracks.Get();
    const Cars* lineup = services.cars.Get();
    const Track* nextTrack = tracks != nullptr ? tracks->GetNextPurchasable(totalCoinsBefore) : nullptr;
    const Car* nextCar = lineup != nullptr ? lineup->GetNextPurchasable(totalCoinsBefore) : nullptr;
    return (nextTrack != nullptr && coins >= nextTrack->price) || (nextCar != nullptr && coins >= nextCar->price);
}

// The goal check reads the player's current coins, so the race's earnings must already be in them
// when this is called.
void GameUI::GameOver(std::int32_t totalCoinsBefore, std::int32_t coinsEarned, bool newHighScore) {
    // 1-2. Did this race reach a goal the player had before it?
    const bool goalAchieved = GoalAchieved(totalCoinsBefore, DataManager::Coins());
    // 3.
    AdsManager* ads = services.ads.Get();
    // Asked before the popup shows, because the answer decides whether it opens with buttons or a
    // spinner and whether it offers extra coins.
    const AdsManager::AdAction adAction = ads != nullptr ? ads->GameEnded(coinsEarned, goalAchieved) : AdsManager::AdAction::None;
    // 4.
    if (parts.losePopup != nullptr) parts.losePopup->Show(totalCoinsBefore, coinsEarned, newHighScore, adAction);
    if (adAction == AdsManager::AdAction::LevelAd) {
        // 5. Opened or closed, the buttons come back (also when no ad shows at all).
        engine::Ref<LosePopup> popup(parts.losePopup);
        // Runs when the ad is done, by which time the scene may have gone, so the popup and the
        // manager are held by references that are checked again here.
        const auto afterAd = [popup, manager = services.manager] {
            if (LosePopup* p = popup.Get()) {
                p->HideSpinner();
                p->ButtonsEnabled(true);
            }
            if (GameManager* gm = manager.Get()) gm->SetDisplayMessages(true);
        };
        // If no ad starts, neither callback can be counted on, so the same steps run at once;
        // otherwise the popup would be left with its spinner and no buttons.
        if (ads == nullptr || !ads->ShowLevelAd(afterAd, afterAd)) afterAd();
        // Messages stay as they are until afterAd turns them on, so they do not come up over the
        // ad.
        return;
    }
    // 6.
    if (GameManager* gm = services.manager.Get()) gm->SetDisplayMessages(true);
    if (adAction == AdsManager::AdAction::ExtraCoins) Analytics::ExtraCoinsOffered();
}

void GameUI::DisplayConflictsPrompt() {
    if (parts.losePopup != nullptr) parts.losePopup->DisplayConflictsPrompt();
}

void GameUI::DisplaySaveErrorPrompt() {
    // The flag is set even when there is no popup to show the prompt, so the first call uses up
    // the scene's only one.
    if (saveErrorDisplayed) return;
    if (parts.losePopup != nullptr) parts.losePopup->DisplaySaveErrorPrompt();
    saveErrorDisplayed = true;
}

}  // namespace game
