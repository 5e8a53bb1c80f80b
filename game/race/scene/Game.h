#pragma once
// Runs one race in the race scene: fits the scene to the screen, copies the
// active track, places and releases the cars of the lineup one by one, counts
// points by the number of cars on the track, ends the race on the first crash
// and restarts it in the same scene. The display, the cars and the popups
// listen to its three events. What it uses comes in its Services (the scene
// builder passes them); crashes and points come from the physics steps
// (RaceContacts), the display is reached through IRaceView and IAddCarControl.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "game/race/cars/RaceContacts.h"
#include "game/race/cars/RaceController.h"
#include "game/race/scene/RaceCloudSave.h"

namespace engine {
class AudioClip;
class PhysicsSystem;
}  // namespace engine

namespace game {

class AdsManager;
class CameraManager;
class CarPrefab;
class Cars;
class GameManager;
class IAddCarControl;
class IRaceView;
class Track;
class TrackPrefab;
class Tracks;

class Game : public engine::Component, public IRaceController {
public:
    using Clip = std::shared_ptr<const engine::AudioClip>;

    // What the race works with; any may be missing (tests, tools): then that part is skipped.
    struct Services {
        engine::PhysicsSystem* physics = nullptr;  // its steps report the crashes and points
        engine::Ref<CameraManager> camera;         // the letter-boxed screen ratio
        engine::Ref<Tracks> tracks;
        engine::Ref<Cars> cars;                    // the lineup
        engine::Ref<GameManager> manager;          // coins, games in the session, messages
        engine::Ref<AdsManager> ads;
    };

    Game();
    explicit Game(Services services);

    // Seconds a car waits on the start lane when another car is already out.
    static constexpr float ReleaseWait = 2.0f;
    // World units every released car must keep from the start for the next car to leave.
    static constexpr float ReleaseClearance = 2.5f;
    // Seconds of game time the race end waits after the crash before it looks at the cars.
    static constexpr float CrashWait = 2.0f;
    // Seconds of game time the race end waits for the cars to stop; a car still moving then is stopped.
    static constexpr float StopWaitLimit = 10.0f;

    [[nodiscard]] static Game* Instance();
    static engine::EventSink<>& OnCrash() { return RaceController::OnCrash(); }
    static engine::EventSink<>& OnGameFinished() { return onGameFinished; }
    static engine::EventSink<>& OnGameRestart() { return onGameRestart; }

    // Scene wiring (what an editor would have set).
    void SetGameUI(IRaceView* ui) { gameUI = ui; }
    void SetManualReleaser(IAddCarControl* releaser) { manualReleaser = releaser; }
    void SetExplosionPrefab(engine::Template prefab) { explosionPrefab = std::move(prefab); }
    void SetDesignRatio(float ratio) { designRatio = ratio; }
    // Demos and test runs race at once without the lesson (and leave the player's flag alone).
    void SetSkipTutorial(bool skip) { skipTutorial = skip; }
    // A test run's track, raced instead of the player's choice (empty: the choice).
    void SetTrackOverride(std::string id) { trackOverride = std::move(id); }
    void SetSounds(Clip crash, Clip lap, Clip gameOverClip) {
        crashSound = std::move(crash);
        lapSound = std::move(lap);
        gameOverSound = std::move(gameOverClip);
    }

    void PrepareGame();
    void StartGame();
    void ReleaseCar();
    void PositionCar(bool release);
    void Point(engine::Transform& checkpoint, bool pointOnOtherSide) override;
    void Crashed(const engine::ContactPoint2D& contactPoint) override;
    void Restart();
    void Pause() { StopTime(); }
    void Unpause() { ResumeTime(); }
    static void StopTime();
    static void ResumeTime();
    [[nodiscard]] std::int32_t TotalPoints() const;
    // Coins the race earned: a multiple of 5, never negative.
    [[nodiscard]] std::int32_t CalculateCoins() const;
    void BackToMenu();
    void NavigateToCloudHelp();
    [[nodiscard]] const Track* GetCurrentTrack() const { return track; }
    void FitScreen();
    void StartTimer();
    void StopTimer();

    [[nodiscard]] bool IsGameOver() const override { return gameOver; }
    void ReleasedCars(std::vector<CarPrefab*>& out) const override { Cars(out); }
    [[nodiscard]] float Scale() const override;
    [[nodiscard]] int CarsCount() const { return static_cast<int>(cars.size()); }
    [[nodiscard]] std::int32_t GameTime() const { return gameTime; }
    [[nodiscard]] const std::map<std::int32_t, std::int32_t>& PointsPerCar() const { return pointsPerCar; }
    [[nodiscard]] bool IsPracticeTrack() const { return isPracticeTrack; }
    [[nodiscard]] TrackPrefab* GetTrackPrefab() const { return trackPrefab.Get(); }
    // Released cars in order of release (entries of destroyed cars are gone).
    [[nodiscard]] std::vector<CarPrefab*> Cars() const;
    // The same into a list the caller keeps (cleared first).
    void Cars(std::vector<CarPrefab*>& out) const;
    [[nodiscard]] CarPrefab* EnteringCar() const { return enteringCar.Get(); }
    [[nodiscard]] const std::vector<std::string>& CarRange() const { return carRange; }
    [[nodiscard]] int CarIndex() const { return carIndex; }
    [[nodiscard]] float DesignRatio() const { return designRatio; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine ReleaseCarWhenReady();
    engine::Routine Timer();
    engine::Routine GameOver();
    [[nodiscard]] bool EnteringCarClear() const;
    [[nodiscard]] bool AnyCarReleased() const;
    [[nodiscard]] bool AnyCarMoving() const;
    void RequestCloudSave();
    void SaveFinished(RaceCloudSave::Result result);

    static inline engine::Event<> onGameFinished;
    static inline engine::Event<> onGameRestart;

    Services services;
    std::optional<RaceContacts> contacts;
    IRaceView* gameUI = nullptr;
    IAddCarControl* manualReleaser = nullptr;
    engine::Template explosionPrefab;
    float designRatio = 0.5625f;
    bool skipTutorial = false;
    std::string trackOverride;
    Clip crashSound;
    Clip lapSound;
    Clip gameOverSound;

    const Track* track = nullptr;
    engine::Ref<TrackPrefab> trackPrefab;
    std::vector<std::string> carRange;  // template names, lineup order
    std::vector<engine::Ref<CarPrefab>> cars;
    engine::Ref<CarPrefab> enteringCar;
    int carIndex = 0;
    std::map<std::int32_t, std::int32_t> pointsPerCar;
    bool gameOver = false;
    bool isPracticeTrack = false;
    engine::RoutineHandle releasingCar;
    std::int32_t gameTime = 0;
    engine::RoutineHandle timer;
    engine::RoutineHandle gameOverRoutine;
    bool duplicate = false;
    // Counts races in this scene: a save answer for an earlier race is dropped.
    std::int32_t raceNumber = 0;
};

}  // namespace game
