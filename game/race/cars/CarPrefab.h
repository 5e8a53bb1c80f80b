#pragma once
// Root component of a car: drives the car along the lanes each frame (the
// motion itself is plain data, see CarMotion), switches its body between
// solid and trigger, shows brake trails and brakes to a halt on the race's
// first crash.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/race/cars/CarMotion.h"

namespace engine {
class AudioClip;
class TrailRenderer;
}  // namespace engine

namespace game {

class CarAnimator;
class CarBody;
class IRaceController;
class Path;

class CarPrefab : public engine::Component {
public:
    explicit CarPrefab(CarMotionSettings settings = {}, std::shared_ptr<const engine::AudioClip> brakeSound = nullptr);

    [[nodiscard]] bool Released() const { return motion.Released(); }
    // The race the car drives in (null: none, as in tools and previews).
    void SetRace(const IRaceController* raceController) { race = raceController; }
    [[nodiscard]] const IRaceController* Race() const { return race; }
    // Forced lane choices for the car's next lane ends, in order.
    void SetCarDirections(const std::vector<Path*>& lanes);
    // Places a car that is not yet released on a lane (as a trigger).
    void Position(Path& lane);
    void Release();
    // The car waits to be released.
    void Blink();
    void SlowDown();
    void SpeedUp();
    // Brakes to a halt (the race's first crash).
    void Stop();
    void ForceStop() { motion.ForceStop(); }
    void ShowTrails();
    void HideTrails();
    // Solid body when on, trigger when off.
    void Collisions(bool on);
    [[nodiscard]] Path* GetNextPath();

    [[nodiscard]] Path* CurrentPath() const;
    [[nodiscard]] Path* NextPath() const;
    [[nodiscard]] float CarSpeed() const { return motion.Speed(); }
    [[nodiscard]] float CarProgress() const { return motion.Progress(); }
    [[nodiscard]] bool Stopping() const { return motion.Stopping(); }
    [[nodiscard]] CarBody* Body() const { return body.Get(); }
    [[nodiscard]] const CarMotion& Motion() const { return motion; }
    [[nodiscard]] const std::vector<engine::Ref<engine::TrailRenderer>>& Trails() const { return trails; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ApplyTransform();
    // Drawn see-through and under the driving cars while on the start lane.
    void SetWaiting(bool waiting);

    CarMotion motion;
    std::shared_ptr<const engine::AudioClip> brakeSound;

    engine::Ref<CarBody> body;
    std::vector<engine::Ref<engine::TrailRenderer>> trails;
    engine::Ref<CarAnimator> animator;
    engine::Subscription onCrash;
    const IRaceController* race = nullptr;
};

}  // namespace game
