#pragma once
// A driver for demos, tests and benchmarks: it looks ahead along the lanes of
// every car on the track and, where two cars would meet, holds the one that
// would arrive later with a finger of its own, lifting it once the way is
// clear. Fingers go through the input system like a player's, so the whole
// chain from touch to car is exercised.
#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace game {

class CarPrefab;
struct LaneState;

class Autopilot : public engine::Component {
public:
    static constexpr float Horizon = 1.4f;    // seconds looked ahead
    static constexpr int Samples = 21;        // positions per route over the horizon
    static constexpr int MaxRoutes = 4;       // branches followed per car
    static constexpr float Gap = 1.15f;       // world units (unscaled) two cars keep apart
    static constexpr int FirstFinger = 200;

    [[nodiscard]] int HeldCars() const;
    [[nodiscard]] long Presses() const { return presses; }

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
        float clearFor = 0.0f;   // seconds without a reason to hold
    };
    void Predict(const CarPrefab& car, bool held, Plan& plan) const;
    [[nodiscard]] bool ShouldHold(std::size_t index) const;
    void Press(Driver& d);
    void Lift(Driver& d);
    void LiftAll();

    std::vector<Driver> drivers;
    std::vector<CarPrefab*> released;  // the race's cars this frame, kept for its room
    std::vector<Plan> freePlans;
    std::vector<Plan> heldPlans;
    int nextFinger = FirstFinger;
    long presses = 0;
};

}  // namespace game
