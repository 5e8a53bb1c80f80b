#pragma once
// The small "+1" that pops up beside the checkpoint that scored: it follows
// its world point on the display, rises, fades and removes itself.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class CanvasGroup;
class RectTransform;
class Text;
class Transform;
}  // namespace engine

namespace game {

class ScorePoint : public engine::Component {
public:
    static constexpr float Lifetime = 0.9f;

    void SetScoreText(engine::Text* text) { scoreText = text; }
    void SetNumber(int number);
    // Where the marker sits in the world; it is placed there at once (never a
    // frame at the centre of the screen).
    void SetWorldPosition(engine::Vec2 p) {
        worldPosition = p;
        placed = true;
        Place();
    }
    [[nodiscard]] engine::Vec2 WorldPosition() const { return worldPosition; }

    // The marker's place beside a checkpoint (world units).
    [[nodiscard]] static engine::Vec2 MarkerPosition(const engine::Transform& checkpoint, bool pointOnOtherSide);
    // A marker of this size at this point of its container, moved inside the
    // container's rectangle (local units, centred) so it is never cut off.
    [[nodiscard]] static engine::Vec2 ClampInside(engine::Vec2 local, engine::Vec2 size, const engine::Rect& container);

    void Awake() override;
    void LateUpdate() override;

private:
    void Place();

    engine::Text* scoreText = nullptr;
    engine::RectTransform* rect = nullptr;
    engine::CanvasGroup* group = nullptr;
    engine::Vec2 worldPosition;
    bool placed = false;  // hidden until it knows its checkpoint
    float age = 0.0f;
};

}  // namespace game
