/*
 * Shows the score as text and turns the dial's needle. A scored point sets the text and starts a
 * routine that moves the needle one step on from where it stands. A race restart, heard through a
 * subscription held from Awake to OnDestroy, sets the text to 0 and sends the needle back to
 * rotation 0.
 */
#include "game/race/display/LapCounter.h"

#include <cmath>

#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/locale/Localization.h"
#include "engine/ui/Text.h"
#include "game/race/scene/Game.h"

namespace game {

// Half angles are used because a rotation by x about z is the quaternion (cos x/2, sin x/2). From
// 350 to 10 at t 0.5 the result is a full turn, the same as 0, and not 180.
float NlerpAngle(float fromDegrees, float toDegrees, float t) {
    const float a = fromDegrees * engine::Deg2Rad * 0.5f;
    const float b = toDegrees * engine::Deg2Rad * 0.5f;
    float bw = std::cos(b);
    float bz = std::sin(b);
    const float aw = std::cos(a);
    const float az = std::sin(a);
    if (aw * bw + az * bz < 0.0f) {  // the other sign of the same rotation is nearer
        bw = -bw;
        bz = -bz;
    }
    const float w = aw + (bw - aw) * t;
    const float z = az + (bz - az) * t;
    return 2.0f * std::atan2(z, w) * engine::Rad2Deg;
}

void LapCounter::Awake() {
    restart = Game::OnGameRestart().Subscribe([this] { OnGameRestart(); });
}

void LapCounter::OnDestroy() { restart.Reset(); }

void LapCounter::PointScored(int points) {
    SetText(engine::Localization::FormatN0(points));
    MoveNeedle();
}

void LapCounter::SetText(const std::string& text) {
    if (pointsText != nullptr) pointsText->SetText(text);
}

const std::string& LapCounter::ShownText() const {
    static const std::string none;
    return pointsText != nullptr ? pointsText->GetText() : none;
}

float LapCounter::NeedleRotation() const { return counterNeedle != nullptr ? counterNeedle->LocalRotation() : 0.0f; }

void LapCounter::MoveNeedle() {
    if (counterNeedle == nullptr) return;
    float amount = rotationAmount;
    // With the default step of -45, the first point takes a needle resting at 0 to -22.5 and the
    // second takes it to -67.5.
    if (firstLap) {
        firstLap = false;
        amount *= 0.5f;
    }
    const float from = counterNeedle->LocalRotation();
    StartRoutine(RotateNeedle(from, from + amount));
}

void LapCounter::OnGameRestart() {
    firstLap = true;
    SetText("0");
    if (counterNeedle != nullptr) StartRoutine(RotateNeedle(counterNeedle->LocalRotation(), 0.0f));
}

engine::Routine LapCounter::RotateNeedle(float from, float to) {
    float t = 0.0f;
    for (;;) {
        t += rotationSpeed * engine::Time::DeltaTime();
        if (counterNeedle != nullptr) {
            counterNeedle->SetLocalRotation(NlerpAngle(from, to, rotationCurve.Evaluate(engine::Clamp01(t))));
        }
        // Tested after the needle is set, so the last pass draws the curve's value at 1.
        if (t >= 1.0f) co_return;
        co_await engine::NextFrame();
    }
}

}  // namespace game
