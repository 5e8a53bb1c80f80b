#pragma once
// What the track and the cars need from the race controller: where crashes
// and points go, whether the race is over, and the static crash event every
// car brakes on. The race controller implements the interface and claims
// the single instance at creation; tests claim it for a fake.
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "game/core/SingleInstance.h"

namespace engine {
class Transform;
struct ContactPoint2D;
}  // namespace engine

namespace game {

class IRaceController {
public:
    virtual ~IRaceController() = default;
    // A car body touched another car body (each car of a crash reports it once).
    virtual void Crashed(const engine::ContactPoint2D& contactPoint) = 0;
    // A car body entered a checkpoint area.
    virtual void Point(engine::Transform& checkpoint, bool pointOnOtherSide) = 0;
    [[nodiscard]] virtual bool IsGameOver() const = 0;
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
