#pragma once
// The score dial: the points as text and a needle that turns at every point
// (half a step for the first point of a race) and swings back at a restart.
#include <vector>

#include "engine/anim/Curve.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/PointerEvents.h"

namespace engine {
class Text;
class Transform;
}  // namespace engine

namespace game {

class LapCounter : public engine::Component, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
public:
    static constexpr float DefaultRotationAmount = -45.0f;

    void SetPointsText(engine::Text* text) { pointsText = text; }
    void SetNeedle(engine::Transform* needle) { counterNeedle = needle; }
    void SetRotationSpeed(float animationsPerSecond) { rotationSpeed = animationsPerSecond; }
    void SetRotationCurve(engine::Curve curve) { rotationCurve = std::move(curve); }

    void PointScored(int points);
    void SetText(const std::string& text);
    void MoveNeedle();
    void OnGameRestart();
    [[nodiscard]] const std::string& ShownText() const;
    [[nodiscard]] float NeedleRotation() const;

    // The dial takes presses so that they do not reach the cars below it.
    void OnPointerDown(engine::PointerEventData& /*event*/) override {}
    void OnPointerUp(engine::PointerEventData& /*event*/) override {}

    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine RotateNeedle(float from, float to);

    engine::Text* pointsText = nullptr;
    engine::Transform* counterNeedle = nullptr;
    float rotationSpeed = 3.0f;
    engine::Curve rotationCurve = engine::Curve::BackOut();
    bool firstLap = true;
    float rotationAmount = DefaultRotationAmount;
    engine::Subscription restart;
};

// Rotations about z as unit quaternions: normalized linear interpolation
// between two angles (degrees), the short way round, as the needle turns.
[[nodiscard]] float NlerpAngle(float fromDegrees, float toDegrees, float t);

}  // namespace game
