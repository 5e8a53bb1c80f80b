#pragma once
// How a car moves along the lanes: progress counted in lane points, a speed
// ramp between full and slow speed, forced and loop-limited lane choices, and
// a heading that looks a fixed number of points ahead. The car component
// wraps one of these and copies position and heading to its transform.
#include <deque>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "game/race/track/BranchChoice.h"
#include "game/race/track/LaneState.h"

namespace game {

struct CarMotionSettings {
    float maxSpeed = 145.0f;
    float minSpeed = 20.0f;
    float accelerationSpeed = 5.0f;
    float decelerationSpeed = 2.0f;
    float stoppingSpeed = 300.0f;
    int rotationSmoothness = 35;
};

class CarMotion {
public:
    explicit CarMotion(CarMotionSettings settings = {}, RandomIndex random = DefaultRandomIndex());

    // Places a car that is not yet released at its progress (0 for a new car) on a lane.
    void Position(LaneState* lane);
    void Release() { released = true; }
    // False when ignored (not released); the caller then shows no trails and plays no sound.
    bool SlowDown();
    void SpeedUp();
    void Stop();
    void ForceStop() { released = false; }
    void SetCarDirections(const std::vector<LaneState*>& lanes);

    // One frame of dt seconds (scaled time).
    void Update(float dt);
    // The car's own lane choice at the end of its lane.
    LaneState* GetNextPath();

    [[nodiscard]] bool Released() const { return released; }
    [[nodiscard]] engine::Vec2 Position() const { return position; }
    [[nodiscard]] float Heading() const { return heading; }
    [[nodiscard]] float Speed() const { return carSpeed; }
    [[nodiscard]] float Progress() const { return carProgress; }
    [[nodiscard]] LaneState* Lane() const { return path; }
    [[nodiscard]] LaneState* NextLane() const { return nextPath; }
    [[nodiscard]] bool Stopping() const { return stopping; }
    [[nodiscard]] bool Accelerating() const { return accelerating; }
    [[nodiscard]] const LaneState* InLoop() const { return inLoop; }
    [[nodiscard]] int InLoopCount() const { return inLoopCount; }
    [[nodiscard]] const CarMotionSettings& Settings() const { return settings; }

private:
    CarMotionSettings settings;
    RandomIndex random;
    LaneState* path = nullptr;
    LaneState* nextPath = nullptr;
    bool released = false;
    float carSpeed = 0.0f;
    float carProgress = 0.0f;
    float movementProgress = 0.0f;
    bool accelerating = true;
    bool stopping = false;
    LaneState* inLoop = nullptr;
    int inLoopCount = 0;
    std::deque<LaneState*> carDirections;
    engine::Vec2 position;
    float heading = 0.0f;
};

}  // namespace game
