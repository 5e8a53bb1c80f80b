#pragma once
// A driver for demos, tests and benchmarks: a few times a second, like a
// player, it looks ahead along the lanes of every car for three ways of
// driving it (free, held for a moment and then let go, held throughout) and
// picks for all cars together the choice that keeps them apart (fewest and
// latest meetings, then fewest held cars, then the fewest changes from the
// last decision); a car whose choice is to be held is held until the next
// decision. A car that comes out is looked at at once. Fingers go through the
// input system like a player's, so the whole chain from touch to car is
// exercised.
#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace game {

class CarPrefab;
class IRaceController;
struct LaneState;

class Autopilot : public engine::Component {
public:
    static constexpr float Horizon = 1.6f;    // seconds looked ahead
    static constexpr int Samples = 21;        // positions per route over the horizon
    static constexpr int MaxRoutes = 4;       // branches followed per car
    static constexpr float Gap = 1.15f;       // world units (unscaled) two cars keep apart
    static constexpr float Touch = 0.75f;     // closer than this two bodies may touch
    static constexpr int MaxDrivers = 7;      // cars decided together (more run free)
    static constexpr int Policies = 3;        // free, held for a moment, held
    static constexpr int MaxHeld = 2;         // cars held at once, as with two thumbs
    static constexpr int FirstFinger = 200;
    static constexpr float DecisionInterval = 0.2f;  // seconds of race time between decisions

    // Drives the cars of this race (which outlives it in the scene).
    explicit Autopilot(const IRaceController& raceController) : race(&raceController) {}

    [[nodiscard]] int HeldCars() const;
    [[nodiscard]] long Presses() const { return presses; }
    [[nodiscard]] long Decisions() const { return decisions; }

    void Update() override;
    void OnDisable() override;

private:
    using Route = std::array<engine::Vec2, Samples>;
    struct Plan {
        std::array<Route, MaxRoutes> routes{};
        int count = 0;
    };
    struct Driver {
        engine::Ref<CarPrefab> car;
        int finger = -1;         // holding finger, -1 when free
        int pressFrames = 0;     // frames since the press
    };
    // heldFor: samples at the start of the horizon during which the car is held.
    void Predict(const CarPrefab& car, int heldFor, Plan& plan) const;
    // The first samples at which two plans bring their cars (closer than they
    // are now) within the gap and within touching distance; -1 for never.
    struct Meet {
        int near = -1;
        int touch = -1;
    };
    [[nodiscard]] Meet Meeting(const Plan& a, const Plan& b, float gap, float touch) const;
    // Which cars to hold until the next decision (bit i: driver i).
    [[nodiscard]] unsigned Decide();
    // Follows the released cars; true when one joined or left.
    bool FollowCars();
    void Apply(unsigned decision);
    void Press(Driver& d);
    void Lift(Driver& d);
    void LiftAll();

    std::vector<Driver> drivers;
    std::vector<CarPrefab*> released;  // the race's cars this frame, kept for its room
    std::vector<std::array<Plan, Policies>> plans;
    std::vector<int> choice;  // scratch of Decide (kept, so a frame allocates nothing)
    std::vector<int> best;
    int nextFinger = FirstFinger;
    long presses = 0;
    const IRaceController* race;
    long decisions = 0;
    float sinceDecision = DecisionInterval;  // the first frame decides
    unsigned decision = 0;
};

}  // namespace game
