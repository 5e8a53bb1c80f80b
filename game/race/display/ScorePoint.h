#pragma once
// The small "+1" that pops up beside the checkpoint that scored: it follows
// its world point on the display, rises, fades and removes itself. Points
// scored close together (at a crossing) add up on one marker ("+2") rather
// than piling up markers over one another.
#include <span>
#include <string>
#include <vector>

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
    // The places to try, best first: its own side, the other side, above and
    // below the checkpoint (world units).
    [[nodiscard]] static std::vector<engine::Vec2> MarkerPlaces(const engine::Transform& checkpoint, bool pointOnOtherSide);
    // The first place at least `clearance` from every car point (where cars
    // are and soon will be); with no such place, the one farthest from them.
    [[nodiscard]] static engine::Vec2 ClearOfCars(std::span<const engine::Vec2> places, std::span<const engine::Vec2> carPoints,
                                                  float clearance);
    static constexpr float CarClearance = 0.5f;  // world units from a car's centre
    static constexpr float MergeRadius = 1.0f;   // world units: a new point this close joins a marker

    // The live marker a point at this place joins: the nearest within
    // MergeRadius that has not begun to fade; null when there is none.
    [[nodiscard]] static ScorePoint* JoinedBy(std::span<ScorePoint* const> live, engine::Vec2 place);
    // One more point on this marker: its number goes up and it pops again.
    void AddPoint();
    [[nodiscard]] int Points() const { return points; }
    [[nodiscard]] bool Fading() const { return age >= Lifetime * FadeFrom; }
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
    static constexpr float FadeFrom = 0.6f;  // share of the lifetime
    bool placed = false;  // hidden until it knows its checkpoint
    float age = 0.0f;
    int points = 1;
};

}  // namespace game
