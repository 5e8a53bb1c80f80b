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
#include "game/core/Saturate.h"
#include "game/manager/GameManager.h"
#include "game/persistence/PreferencesManager.h"
#include "game/progress/Cars.h"
#include "game/progress/Tracks.h"
#include "game/race/cars/CarPrefab.h"
#include "game/race/display/GameUI.h"
#include "game/race/display/ManualReleaser.h"
#include "game/race/scene/CameraManager.h"
#include "game/race/scene/EffectPlayer.h"
#include "game/race/track/Path.h"
#include "game/race/track/TrackPrefab.h"
#include "game/race/track/TrackRenderers.h"

namespace game {

// The race controller slot holds the one race; a published test fake is no Game.
Game* Game::Instance() { return dynamic_cast<Game*>(RaceController::Instance()); }

void Game::Awake() {
    if (!RaceController::Claim(*this)) {
        duplicate = true;
        engine::GameObject::Destroy(gameObject());
        return;
    }
    FitScreen();
    cars.clear();
    pointsPerCar.clear();
    if (GameManager* gm = GameManager::Instance()) gm->SetDisplayMessages(false);
}

void Game::Start() {
    if (duplicate) return;
    SDL_DisableScreenSaver();
    if (gameUI != nullptr) gameUI->ChangeBackground();
    if (skipTutorial || PreferencesManager::GameTutorialSeen() || gameUI == nullptr) {
        PrepareGame();
    } else {
        gameUI->ShowTutorial();
        PreferencesManager::SetGameTutorialSeen(true);
    }
}

void Game::OnDestroy() {
    if (duplicate) return;
    ResumeTime();
    RaceController::Release(*this);
}

void Game::FitScreen() {
    const CameraManager* camera = CameraManager::Instance();
    const float ratio = camera != nullptr ? camera->ScreenRatio() : designRatio;
    const float s = ratio < designRatio ? ratio / designRatio : 1.0f;
    transform().SetLocalScale(s);
}

void Game::PrepareGame() {
    if (gameUI != nullptr) gameUI->ShowGame();
    const Tracks* tracks = Tracks::Instance();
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
    if (!trackPrefab) {
        Dev::LogError("Game: the track template '" + track->prefab.name + "' has no track");
        return;
    }
    carRange.clear();
    if (const game::Cars* catalogue = game::Cars::Instance()) {
        for (const Car& car : catalogue->GetLineup()) carRange.push_back(car.prefab.name);
    }
    if (manualReleaser != nullptr) manualReleaser->Visible(isPracticeTrack);
    StartGame();
}

void Game::StartGame() {
    if (GameManager* gm = GameManager::Instance()) gm->SetGamesInSession(SaturatingAdd(gm->GamesInSession(), 1));
    // The interstitial loads during the races shortly before it may be due.
    if (AdsManager* ads = AdsManager::Instance()) ads->GameStarting();
    StartTimer();
    if (gameUI != nullptr) gameUI->StartCountdown();
    if (manualReleaser != nullptr) manualReleaser->Interactable(false);
    PositionCar(false);
}

void Game::StartTimer() {
    StopRoutine(timer);
    timer = StartRoutine(Timer());
}

void Game::StopTimer() { StopRoutine(timer); }

engine::Routine Game::Timer() {
    gameTime = 0;
    for (;;) {
        co_await engine::WaitForSeconds(1.0f);
        ++gameTime;
    }
}

void Game::ReleaseCar() {
    if (!enteringCar || gameOver) return;
    StopRoutine(releasingCar);
    releasingCar = StartRoutine(ReleaseCarWhenReady());
}

void Game::PositionCar(bool release) {
    if (gameOver || !trackPrefab || carRange.empty()) return;
    if (CarsCount() >= trackPrefab->MaxCars()) return;
    if (enteringCar) return;  // one car on the start lane at a time
    carIndex = carIndex % static_cast<int>(carRange.size());
    engine::GameObject* copy = engine::Templates::Instantiate(carRange[static_cast<std::size_t>(carIndex)], &gameObject());
    carIndex = (carIndex + 1) % static_cast<int>(carRange.size());
    CarPrefab* car = copy != nullptr ? copy->GetComponent<CarPrefab>() : nullptr;
    if (car == nullptr) {
        if (copy != nullptr) engine::GameObject::Destroy(*copy);
        Dev::LogError("Game: a car template of the lineup has no car");
        return;
    }
    enteringCar = car;
    if (Path* start = trackPrefab->StartPath()) car->Position(*start);
    if (const auto* directions = trackPrefab->GetCarDirections(CarsCount() + 1)) car->SetCarDirections(*directions);
    if (release) {
        car->Blink();
        // Called from the finishing release routine too: that one ends right after.
        releasingCar = StartRoutine(ReleaseCarWhenReady());
    }
    pointsPerCar.try_emplace(CarsCount() + 1, 0);
    if (isPracticeTrack && manualReleaser != nullptr) manualReleaser->UpdateCounter(CarsCount() + 1);
}

bool Game::AnyCarReleased() const {
    for (const auto& c : cars) {
        if (c) return true;
    }
    return false;
}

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
    if (car == nullptr) co_return;
    car->Release();
    cars.emplace_back(car);
    enteringCar.Reset();
    // 5. The schedule's next car.
    if (trackPrefab) {
        if (const CarConfig* next = trackPrefab->GetCarConfig(CarsCount() + 1)) {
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
    std::int32_t& count = pointsPerCar[CarsCount()];
    count = SaturatingAdd(count, 1);
    if (gameUI != nullptr) gameUI->ScorePoint(TotalPoints(), checkpoint, pointOnOtherSide);
    if (isPracticeTrack && manualReleaser != nullptr) manualReleaser->PromptRelease(CarsCount(), count);
}

void Game::Crashed(const engine::ContactPoint2D& contactPoint) {
    EffectPlayer::PlayEffect(crashSound, 1.0f);
    if (explosionPrefab) {
        engine::GameObject* parent = contactPoint.rigidbody != nullptr ? &contactPoint.rigidbody->gameObject() : nullptr;
        engine::GameObject& boom = engine::Templates::Instantiate(explosionPrefab, parent);
        boom.transform().SetPosition(contactPoint.point);
        boom.transform().SetRotation(0.0f);
    }
    if (gameOver) return;
    OnCrash().Raise();
    StopRoutine(gameOverRoutine);
    gameOverRoutine = StartRoutine(GameOver());
}

engine::Routine Game::GameOver() {
    // 1. At once: the race is over and its time stands still.
    gameOver = true;
    StopTimer();
    Dev::Log("Game: race over, " + std::to_string(TotalPoints()) + " points in " + std::to_string(gameTime) + " s");
    if (onGameFinished.HasListeners()) onGameFinished.Raise();
    // 2-3. Let the cars brake to a stop.
    co_await engine::WaitForSeconds(2.0f);
    while (AnyCarReleased()) {
        bool moving = false;
        for (const auto& c : cars) {
            if (const CarPrefab* car = c.Get(); car != nullptr && car->Released()) moving = true;
        }
        if (!moving) break;
        co_await engine::NextFrame();
    }
    EffectPlayer::PlayEffect(gameOverSound, 1.0f);
    if (gameUI != nullptr) gameUI->RaceStopped();
}

void Game::Restart() {
    if (GameManager* gm = GameManager::Instance()) gm->SetDisplayMessages(false);
    StopRoutine(releasingCar);
    StopRoutine(gameOverRoutine);
    for (const auto& c : cars) {
        if (CarPrefab* car = c.Get()) engine::GameObject::Destroy(car->gameObject());
    }
    if (CarPrefab* entering = enteringCar.Get()) engine::GameObject::Destroy(entering->gameObject());
    enteringCar.Reset();
    cars.clear();
    gameOver = false;
    pointsPerCar.clear();
    if (onGameRestart.HasListeners()) onGameRestart.Raise();
    StartGame();
}

void Game::StopTime() { engine::Time::SetTimeScale(0.0f); }

void Game::ResumeTime() { engine::Time::SetTimeScale(1.0f); }

std::int32_t Game::TotalPoints() const {
    return std::accumulate(pointsPerCar.begin(), pointsPerCar.end(), std::int32_t{0},
                           [](std::int32_t sum, const auto& entry) { return SaturatingAdd(sum, entry.second); });
}

std::vector<CarPrefab*> Game::Cars() const {
    std::vector<CarPrefab*> out;
    Cars(out);
    return out;
}

void Game::Cars(std::vector<CarPrefab*>& out) const {
    out.clear();
    for (const auto& c : cars) {
        if (CarPrefab* car = c.Get()) out.push_back(car);
    }
}

}  // namespace game
