#pragma once
// What the cars need from the race controller: where crashes and points go
// (RaceContacts tells it after each physics step), whether the race is over
// (a car's tap area, the autopilot), the released cars and the race's scale
// (the autopilot), and the static crash event every car brakes on. The race
// controller implements the interface, claims the single instance at
// creation and hands itself to every car it places; tests claim it for a fake.
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "game/core/SingleInstance.h"

namespace engine {
class Transform;
struct ContactPoint2D;
}  // namespace engine

namespace game {

class CarPrefab;

class IRaceController {
public:
    virtual ~IRaceController() = default;
    // A car body touched another car body (each car of a crash reports it once).
    virtual void Crashed(const engine::ContactPoint2D& contactPoint) = 0;
    // A car body entered a checkpoint area.
    virtual void Point(engine::Transform& checkpoint, bool pointOnOtherSide) = 0;
    [[nodiscard]] virtual bool IsGameOver() const = 0;
    // The released cars in order of release, into a list the caller keeps
    // (cleared first); none unless the controller places cars.
    virtual void ReleasedCars(std::vector<CarPrefab*>& out) const { out.clear(); }
    // The race's scale (below 1 on a narrow screen).
    [[nodiscard]] virtual float Scale() const { return 1.0f; }
};

// The live race controller (null between races and in tools) is its single
// instance: the race claims it in Awake; tests claim it for a fake.
class RaceController : public SingleInstance<IRaceController> {
public:
    // The first crash of a race happened: every car brakes.
    [[nodiscard]] static engine::EventSink<>& OnCrash();
    // Raises OnCrash; only the controller holding the instance may.
    static void ReportFirstCrash(const IRaceController& reporter);
};

}  // namespace game
