#pragma once
// The spline pieces a lane is drawn with: a spline object whose children are
// its control points, in hierarchy order. A control point's own position is
// on the lane; its preceding and following handles are kept in the point's
// local space, so they move and scale with the track.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/data/LaneSampling.h"

namespace game {

class BezierControlPoint : public engine::Component {
public:
    BezierControlPoint() = default;
    BezierControlPoint(engine::Vec2 precedingLocal, engine::Vec2 followingLocal)
        : preceding(precedingLocal), following(followingLocal) {}

    [[nodiscard]] engine::Vec2 Position() const;
    [[nodiscard]] engine::Vec2 PrecedingPosition() const;
    [[nodiscard]] engine::Vec2 FollowingPosition() const;
    void SetHandles(engine::Vec2 precedingLocal, engine::Vec2 followingLocal) {
        preceding = precedingLocal;
        following = followingLocal;
    }

private:
    engine::Vec2 preceding;
    engine::Vec2 following;
};

class BezierSpline : public engine::Component {
public:
    explicit BezierSpline(bool invert = false) : invertPath(invert) {}

    [[nodiscard]] bool InvertPath() const { return invertPath; }
    void SetInvertPath(bool invert) { invertPath = invert; }
    // The control points among this object's descendants, in world coordinates.
    [[nodiscard]] Spline WorldSpline() const;

private:
    bool invertPath = false;
};

}  // namespace game
