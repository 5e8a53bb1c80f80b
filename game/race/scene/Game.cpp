/*
 * Drives a race from the first car on the start lane to the result popup. PrepareGame copies the
 * track and reads the lineup, then StartGame places the first car, which stands there until
 * ReleaseCar. From then on ReleaseCarWhenReady and PositionCar start each other for the scheduled
 * cars. Point and Crashed bring in checkpoints and contacts, and the first crash starts GameOver,
 * which totals the points, pays the coins and asks for a cloud save. The routines share cars,
 * enteringCar and gameOver, so Restart resets all three before it calls StartGame again.
 */
#include "game/race/scene/Game.h"

#include <SDL.h>

#include <numeric>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/ads/AdsManager.h"
#include "game/core/Dev.h"
#include "game/core/Pages.h"
#include "game/core/Saturate.h"
#include "game/core/Scene.h"
#include "game/manager/GameManager.h"
#include "game/persistence/DataManager.h"
#include "game/persistence/PreferencesManager.h"
#include "game/progress/Cars.h"
#include "game/progress/Tracks.h"
#include "game/race/cars/CarPrefab.h"
#include "game/race/cars/EffectPlayer.h"
#include "game/race/scene/AddCarControl.h"
#include "game/race/scene/CameraManager.h"
#include "game/race/scene/RaceCoins.h"
#include "game/race/scene/RaceView.h"
#include "game/race/track/Path.h"
#include "game/race/track/TrackPrefab.h"
#include "game/race/track/TrackRenderers.h"
#include "game/services/Analytics.h"
#include "game/services/Config.h"

namespace game {

// The race controller slot holds the one race; a published test fake is no Game.
Game* Game::Instance() { return dynamic_cast<Game*>(RaceController::Instance()); }

Game::Game() = default;

Game::Game(Services given) : services(std::move(given)) {}

void Game::Awake() {
    if (!RaceController::Claim(*this)) {
        // Start and OnDestroy may still run on the rejected copy; the flag keeps them from
        // starting a second race or releasing the claim the live race holds.
        duplicate = true;
        engine::GameObject::Destroy(gameObject());
        return;
    }
    // Set up only after the claim succeeded, so a duplicate never reports contacts.
    if (services.physics != nullptr) contacts.emplace(*services.physics, *this);
    FitScreen();
    cars.clear();
    pointsPerCar.clear();
    if (GameManager* gm = services.manager.Get()) gm->SetDisplayMessages(false);
}

void Game::Start() {
    if (duplicate) return;
    SDL_DisableScreenSaver();
    if (gameUI != nullptr) gameUI->ChangeBackground();
    if (skipTutorial || PreferencesManager::GameTutorialSeen() || gameUI == nullptr) {
        PrepareGame();
    } else {
        gameUI->ShowTutorial();
        // Stored as soon as the tutorial is shown, not when it is finished. This branch prepares
        // no race: a later PrepareGame call has to.
        PreferencesManager::SetGameTutorialSeen(true);
    }
}

void Game::OnDestroy() {
    if (duplicate) return;
    contacts.reset();
    // The time scale is global, so a scene left while paused would hand its standstill to the next
    // one.
    ResumeTime();
    RaceController::Release(*this);
}

void Game::FitScreen() {
    const CameraManager* camera = services.camera.Get();
    const float ratio = camera != nullptr ? camera->ScreenRatio() : designRatio;
    // Only screens narrower than the design shrink the scene: a ratio of 0.45 against 0.5625 gives
    // a scale of 0.8, while wider ones stay at 1.
    const float s = ratio < designRatio ? ratio / designRatio : 1.0f;
    transform().SetLocalScale(s);
}

void Game::PrepareGame() {
    if (gameUI != nullptr) gameUI->ShowGame();
    const Tracks* tracks = services.tracks.Get();
    const std::optional<std::string> active =
        trackOverride.empty() ? PreferencesManager::ActiveTrack() : std::optional<std::string>(trackOverride);
    track = tracks != nullptr ? tracks->Get(active.value_or(std::string())) : nullptr;
    if (track == nullptr) {
        Dev::LogError("Game: no track to race on");
        return;
    }
    isPracticeTrack = track->IsPracticeTrack();
    if (engine::GameObject* copy = engine::Templates::Instantiate(track->prefab.name, &gameObject())) {
        trackPrefab = copy->GetComponent<TrackPrefab>();
        // The lanes are sampled now: the ground and road go into the first
        // frame's still image, not a second one a frame later.
        for (TrackBackdrop* backdrop : copy->GetComponentsInChildren<TrackBackdrop>()) backdrop->Build();
        for (TrackRoad* road : copy->GetComponentsInChildren<TrackRoad>()) road->Build();
    }
    // Catches both a template that could not be copied and a copy without the component. StartGame
    // is not reached, so no timer or countdown runs.
    if (!trackPrefab) {
        Dev::LogError("Game: the track template '" + track->prefab.name + "' has no track");
        return;
    }
    // Rebuilt on each call, so names do not pile up. Without a catalogue it stays empty and
    // PositionCar places nothing.
    carRange.clear();
    if (const game::Cars* catalogue = services.cars.Get()) {
        for (const Car& car : catalogue->GetLineup()) carRange.push_back(car.prefab.name);
    }
    if (manualReleaser != nullptr) manualReleaser->Visible(isPracticeTrack);
    StartGame();
}

void Game::StartGame() {
    if (GameManager* gm = services.manager.Get()) gm->SetGamesInSession(SaturatingAdd(gm->GamesInSession(), 1));
    // The interstitial loads during the races shortly before it may be due.
    if (AdsManager* ads = services.ads.Get()) ads->GameStarting();
    StartTimer();
    if (gameUI != nullptr) gameUI->StartCountdown();
    if (manualReleaser != nullptr) manualReleaser->Interactable(false);
    PositionCar(false);
}

void Game::StartTimer() {
    // Stopping the old routine first keeps two timers from both adding to gameTime after a
    // restart.
    StopRoutine(timer);
    timer = StartRoutine(Timer());
}

void Game::StopTimer() { StopRoutine(timer); }

// Counts whole seconds only: a race that ends after 3.9 seconds has a gameTime of 3. The loop has
// no end of its own and runs until StopTimer or the next StartTimer.
engine::Routine Game::Timer() {
    gameTime = 0;
    for (;;) {
        co_await engine::WaitForSeconds(1.0f);
        ++gameTime;
    }
}

void Game::ReleaseCar() {
    if (!enteringCar || gameOver) return;
    // A repeated call replaces the pending release, so its waits begin again and one car is never
    // released by two routines.
    StopRoutine(releasingCar);
    releasingCar = StartRoutine(ReleaseCarWhenReady());
}

// Puts the next car of the lineup on the start lane. With release false it stands there until
// ReleaseCar; with true it blinks and its release routine starts at once.
void Game::PositionCar(bool release) {
    if (gameOver || !trackPrefab || carRange.empty()) return;
    if (CarsCount() >= trackPrefab->MaxCars()) return;
    if (enteringCar) return;  // one car on the start lane at a time
    carIndex = carIndex % static_cast<int>(carRange.size());
    engine::GameObject* copy = engine::Templates::Instantiate(carRange[static_cast<std::size_t>(carIndex)], &gameObject());
    // Wraps round the lineup: with three cars, index 2 is followed by 0. It moves on before the
    // copy is checked, so a bad template is passed over by the next call.
    carIndex = (carIndex + 1) % static_cast<int>(carRange.size());
    CarPrefab* car = copy != nullptr ? copy->GetComponent<CarPrefab>() : nullptr;
    if (car == nullptr) {
        if (copy != nullptr) engine::GameObject::Destroy(*copy);
        Dev::LogError("Game: a car template of the lineup has no car");
        return;
    }
    enteringCar = car;
    car->SetRace(this);
    if (Path* start = trackPrefab->StartPath()) car->Position(*start);
    // The waiting car is not in cars yet, so its number is CarsCount() + 1: with two cars out it
    // gets the directions for the third.
    if (const auto* directions = trackPrefab->GetCarDirections(CarsCount() + 1)) car->SetCarDirections(*directions);
    if (release) {
        car->Blink();
        // Called from the finishing release routine too: that one ends right after.
        releasingCar = StartRoutine(ReleaseCarWhenReady());
    }
    // Gives this number of cars a row even if it never scores; try_emplace leaves points already
    // counted there alone.
    pointsPerCar.try_emplace(CarsCount() + 1, 0);
    if (isPracticeTrack && manualReleaser != nullptr) manualReleaser->UpdateCounter(CarsCount() + 1);
}

bool Game::AnyCarReleased() const {
    for (const auto& c : cars) {
        if (c) return true;
    }
    return false;
}

// Measures from where the entering car stands. A car exactly ReleaseClearance away counts as
// clear. With no entering car the answer is true, which ends the caller's wait loop.
bool Game::EnteringCarClear() const {
    const CarPrefab* entering = enteringCar.Get();
    if (entering == nullptr) return true;
    const engine::Vec2 start = entering->transform().Position();
    for (const auto& c : cars) {
        if (const CarPrefab* car = c.Get()) {
            if (engine::Vec2::Distance(car->transform().Position(), start) < ReleaseClearance) return false;
        }
    }
    return true;
}

engine::Routine Game::ReleaseCarWhenReady() {
    // 1. Give the cars already out a head start.
    if (AnyCarReleased()) co_await engine::WaitForSeconds(ReleaseWait);
    // 2. Leave only once the start is clear (checked once per frame).
    while (!EnteringCarClear()) co_await engine::NextFrame();
    // 3. A crash meanwhile keeps the car blinking on the start lane.
    if (gameOver) co_return;
    // 4. Off it goes.
    CarPrefab* car = enteringCar.Get();
    // The car may have been destroyed during the waits above.
    if (car == nullptr) co_return;
    car->Release();
    cars.emplace_back(car);
    // Must be empty before PositionCar runs below, which returns at once while a car is entering.
    enteringCar.Reset();
    // 5. The schedule's next car.
    if (trackPrefab) {
        // The car just released is already counted, so after the first release this asks for car
        // 2. No entry means the schedule has ended.
        if (const CarConfig* next = trackPrefab->GetCarConfig(CarsCount() + 1)) {
            // This comes on top of the next car's own head start: with a releaseTime of 5 it
            // leaves 7 seconds after this one at the earliest.
            co_await engine::WaitForSeconds(next->releaseTime);
            PositionCar(true);  // starts the next release routine, which replaces this one
            co_return;
        }
    }
    // 6. Practice tracks: the player may add the next car.
    if (!enteringCar && isPracticeTrack && trackPrefab && CarsCount() < trackPrefab->MaxCars() && manualReleaser != nullptr) {
        manualReleaser->Interactable(true);
    }
}

void Game::Point(engine::Transform& checkpoint, bool pointOnOtherSide) {
    EffectPlayer::PlayEffect(lapSound, 1.0f);
    // Points go to the number of cars released so far, not to the car that scored: with two out,
    // either one raises the entry for 2. A car still on the start lane does not count.
    std::int32_t& count = pointsPerCar[CarsCount()];
    count = SaturatingAdd(count, 1);
    if (gameUI != nullptr) gameUI->ShowPoint(TotalPoints(), checkpoint, pointOnOtherSide);
    if (isPracticeTrack && manualReleaser != nullptr) manualReleaser->PromptRelease(CarsCount(), count);
}

// Sound and explosion come with every report, also after the race has ended; the crash event and
// the end routine are held back once gameOver is set.
void Game::Crashed(const engine::ContactPoint2D& contactPoint) {
    EffectPlayer::PlayEffect(crashSound, 1.0f);
    if (explosionPrefab) {
        engine::GameObject* parent = contactPoint.rigidbody != nullptr ? &contactPoint.rigidbody->gameObject() : nullptr;
        engine::GameObject& boom = engine::Templates::Instantiate(explosionPrefab, parent);
        boom.transform().SetPosition(contactPoint.point);
        // Set after parenting, so the burst does not take on the angle of the car it is attached
        // to.
        boom.transform().SetRotation(0.0f);
    }
    if (gameOver) return;
    RaceController::ReportFirstCrash(*this);
    StopRoutine(gameOverRoutine);
    gameOverRoutine = StartRoutine(GameOver());
}

engine::Routine Game::GameOver() {
    // 1. At once: the race is over and its time stands still.
    gameOver = true;
    // Before the waits below, so braking time is not added to the reported gameTime.
    StopTimer();
    Dev::Log("Game: race over, " + std::to_string(TotalPoints()) + " points in " + std::to_string(gameTime) + " s");
    if (onGameFinished.HasListeners()) onGameFinished.Raise();
    // 2. Let the cars brake.
    co_await engine::WaitForSeconds(CrashWait);
    // 3. Until every car has stopped (checked once per frame); a car that
    // never stops is stopped after the limit, so the result always comes.
    float waited = 0.0f;
    while (AnyCarMoving()) {
        if (waited >= StopWaitLimit) {
            Dev::LogWarning("Game: cars still moving after the crash, stopped");
            for (const auto& c : cars) {
                if (CarPrefab* car = c.Get()) car->ForceStop();
            }
            break;
        }
        co_await engine::NextFrame();
        waited += engine::Time::DeltaTime();
    }
    // 4-5. The result on the track.
    const std::int32_t score = TotalPoints();
    // A locked track races only in a demo run (--track); recording it would make it owned for free.
    const bool newHighScore = track != nullptr && track->IsUnlocked(true) && track->GameFinished(score);
    // 6-7. The coins.
    const std::int32_t totalCoinsBefore = DataManager::Coins();
    const std::int32_t coins = CalculateCoins();
    // The balance was read before this payment, so the popup gets the old total and the earnings
    // separately.
    if (coins >= 1) {
        if (GameManager* gm = services.manager.Get()) gm->AddCoins(coins);
    }
    // 8-9. The popup and its sound.
    if (gameUI != nullptr) gameUI->GameOver(totalCoinsBefore, coins, newHighScore);
    EffectPlayer::PlayEffect(gameOverSound, 1.0f);
    // 10. The cloud.
    RequestCloudSave();
    // 11. Analytics.
    Analytics::LevelFinished(track != nullptr ? track->id : std::string(), score, coins, gameTime, CarsCount());
    if (coins >= 1) Analytics::CoinsEarned(coins);
}

// A car counts as moving for as long as Released() is true, whatever its speed; cars already
// destroyed are skipped.
bool Game::AnyCarMoving() const {
    for (const auto& c : cars) {
        if (const CarPrefab* car = c.Get(); car != nullptr && car->Released()) return true;
    }
    return false;
}

// Practice tracks weigh the points of each number of cars by the track's own table; other tracks
// use the plain total. Without a track copy the track multiplier is 1.
std::int32_t Game::CalculateCoins() const {
    const TrackPrefab* prefab = trackPrefab.Get();
    const std::int64_t points =
        isPracticeTrack && prefab != nullptr ? RaceCoins::PracticePoints(pointsPerCar, prefab->PracticeConfigs()) : TotalPoints();
    const float trackMultiplier = prefab != nullptr ? prefab->PointsMultiplier() : 1.0f;
    return RaceCoins::Coins(points, RaceCoins::Multiplier(trackMultiplier, Config::GetCoinsMultiplier()));
}

void Game::RequestCloudSave() {
    // The callback keeps a Ref and a copy of the race number, not this. If race 0 asked and
    // Restart has made the number 1, the answer is dropped and no prompt covers the new race.
    engine::Ref<Game> self(this);
    const std::int32_t race = raceNumber;
    RaceCloudSave::Save([self, race](RaceCloudSave::Result result) {
        // The answer may come after a restart or after the scene was left.
        Game* game = self.Get();
        if (game == nullptr || game->raceNumber != race) return;
        game->SaveFinished(result);
    });
}

void Game::SaveFinished(RaceCloudSave::Result result) {
    if (gameUI == nullptr) return;
    switch (RaceCloudSave::PromptFor(result)) {
        case RaceCloudSave::Prompt::Conflicts: gameUI->DisplayConflictsPrompt(); break;
        case RaceCloudSave::Prompt::SaveError: gameUI->DisplaySaveErrorPrompt(); break;
        case RaceCloudSave::Prompt::None: break;
    }
}

void Game::BackToMenu() { Scene::LoadScene("MainMenu"); }

void Game::NavigateToCloudHelp() { Pages::OpenCloudHelp(); }

void Game::Restart() {
    if (GameManager* gm = services.manager.Get()) gm->SetDisplayMessages(false);
    // Both routines must stop first: a GameOver still waiting would pay out and show its popup in
    // the middle of the new race.
    StopRoutine(releasingCar);
    StopRoutine(gameOverRoutine);
    raceNumber = SaturatingAdd(raceNumber, 1);
    for (const auto& c : cars) {
        if (CarPrefab* car = c.Get()) engine::GameObject::Destroy(car->gameObject());
    }
    if (CarPrefab* entering = enteringCar.Get()) engine::GameObject::Destroy(entering->gameObject());
    enteringCar.Reset();
    cars.clear();
    // PositionCar refuses to work while this is set, so it has to be cleared before StartGame. The
    // track copy and carIndex are kept, so the new race opens with the next car of the lineup.
    gameOver = false;
    pointsPerCar.clear();
    if (onGameRestart.HasListeners()) onGameRestart.Raise();
    StartGame();
}

float Game::Scale() const { return transform().LocalScale().x; }

void Game::StopTime() { engine::Time::SetTimeScale(0.0f); }

void Game::ResumeTime() { engine::Time::SetTimeScale(1.0f); }

// Adds up all rows, so 3 points with one car and 4 with two give 7; a sum too large is held at the
// limit instead of wrapping.
std::int32_t Game::TotalPoints() const {
    return std::accumulate(pointsPerCar.begin(), pointsPerCar.end(), std::int32_t{0},
                           [](std::int32_t sum, const auto& entry) { return SaturatingAdd(sum, entry.second); });
}

std::vector<CarPrefab*> Game::Cars() const {
    std::vector<CarPrefab*> out;
    Cars(out);
    return out;
}

// Leaves out destroyed cars, so the list can be shorter than CarsCount(), which counts every
// entry.
void Game::Cars(std::vector<CarPrefab*>& out) const {
    out.clear();
    for (const auto& c : cars) {
        if (CarPrefab* car = c.Get()) out.push_back(car);
    }
}

}  // namespace game
