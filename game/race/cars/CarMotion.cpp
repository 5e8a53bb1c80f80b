/*
 * Advances a car along its lane by speed times dt, moves it to the next lane when the current one
 * is finished, and derives its heading from a point farther on. Position sets the lane, and Update
 * does nothing until Release. The next lane is often chosen early, by the heading, and kept in
 * nextPath so that the later lane change follows the same choice.
 */
#include "game/race/cars/CarMotion.h"

#include <cmath>

#include "game/core/Tools.h"

namespace game {

CarMotion::CarMotion(CarMotionSettings settings_, RandomIndex random_)
    : settings(settings_), random(std::move(random_)) {}

void CarMotion::Position(LaneState* lane) {
    path = lane;
    if (path == nullptr || path->points.empty()) return;
    position = path->GetPosition(carProgress);
    const engine::Vec2 ahead = path->GetPosition(carProgress + static_cast<float>(settings.rotationSmoothness));
    if (ahead != position) heading = Tools::LookFromTo(position, ahead);
}

bool CarMotion::SlowDown() {
    if (!released) return false;
    accelerating = false;
    // The ramp restarts from full speed, whatever the current speed is.
    movementProgress = 0.0f;
    return true;
}

void CarMotion::SpeedUp() {
    accelerating = true;
    movementProgress = 0.0f;
}

void CarMotion::Stop() {
    stopping = true;
    movementProgress = 0.0f;
}

void CarMotion::SetCarDirections(const std::vector<LaneState*>& lanes) {
    carDirections = std::deque<LaneState*>(lanes.begin(), lanes.end());
}

LaneState* CarMotion::GetNextPath() {
    while (!carDirections.empty()) {
        LaneState* forced = carDirections.front();
        carDirections.pop_front();
        if (forced != nullptr) return forced;  // a lane that no longer exists is skipped
    }
    // Forced lanes return above, so only drawn lanes count towards the loop limit. A loop start
    // may be drawn twice in a row; on the third draw the branch is chosen again with that lane
    // passed in, and the count begins afresh.
    LaneState* next = path->GetNextPath(nullptr, random);
    if (inLoopCount > 1 && next == inLoop) {
        next = path->GetNextPath(inLoop, random);
        inLoop = nullptr;
        inLoopCount = 0;
    }
    if (next == nullptr || !next->loopStart) return next;
    if (next != inLoop) {
        inLoop = next;
        inLoopCount = 1;
    } else {
        ++inLoopCount;
    }
    return next;
}

void CarMotion::Update(float dt) {
    if (!released || path == nullptr || path->points.empty()) return;

    const float progress = carProgress + dt * carSpeed;
    if (path->FinishedPath(progress)) {
        // Uses the lane being left, so it must come before path changes.
        carProgress = static_cast<float>(path->GetOffsetProgress(progress));
        LaneState* next = nextPath != nullptr ? nextPath : GetNextPath();
        nextPath = nullptr;
        // A lane without a way on keeps the car at its end rather than losing it.
        if (next != nullptr && !next->points.empty()) {
            path = next;
        } else {
            carProgress = static_cast<float>(path->points.size() - 1);
        }
    } else {
        carProgress = progress;
    }

    position = path->GetPosition(carProgress);

    float ahead = carProgress + static_cast<float>(settings.rotationSmoothness);
    const LaneState* aheadLane = path;
    if (path->FinishedPath(ahead)) {
        ahead = static_cast<float>(path->GetOffsetProgress(ahead));
        // Choosing uses up a forced direction or a random draw, so the result is stored; choosing
        // again at the lane end could send the car elsewhere than it is turning.
        if (nextPath == nullptr) nextPath = GetNextPath();
        if (nextPath != nullptr && !nextPath->points.empty()) {
            aheadLane = nextPath;
        } else {
            ahead = static_cast<float>(path->points.size() - 1);
        }
    }
    const engine::Vec2 target = aheadLane->GetPosition(ahead);
    if (target != position) heading = Tools::LookFromTo(position, target);

    // Braking returns before the ramp, which would otherwise overwrite the falling speed. From 145
    // at 300 per second it takes about 0.48 seconds, and the next update clears released.
    if (stopping) {
        if (carSpeed > 0.0f) {
            carSpeed -= settings.stoppingSpeed * dt;
        } else {
            released = false;
        }
        return;
    }
    if (movementProgress < 1.0f) {
        // At the default rate of 5, speeding up takes 0.2 seconds and is at 82.5 halfway; slowing
        // down at 2 takes 0.5 seconds.
        movementProgress += dt * (accelerating ? settings.accelerationSpeed : settings.decelerationSpeed);
        const float f = engine::Clamp01(movementProgress);
        carSpeed = accelerating ? engine::Lerp(settings.minSpeed, settings.maxSpeed, f)
                                : engine::Lerp(settings.maxSpeed, settings.minSpeed, f);
    }
}

}  // namespace game
