/*
 * Converts a spline object's control points into plain Spline data in world space. Nothing is
 * cached: each WorldSpline call reads the transforms as they stand, so moving or scaling the track
 * changes the next result.
 */
#include "game/race/track/BezierSpline.h"

#include "engine/core/GameObject.h"

namespace game {

engine::Vec2 BezierControlPoint::Position() const { return transform().Position(); }

engine::Vec2 BezierControlPoint::PrecedingPosition() const { return transform().TransformPoint(preceding); }

engine::Vec2 BezierControlPoint::FollowingPosition() const { return transform().TransformPoint(following); }

Spline BezierSpline::WorldSpline() const {
    Spline spline;
    spline.invertPath = invertPath;
    for (const BezierControlPoint* p : gameObject().GetComponentsInChildren<BezierControlPoint>(true)) {
        spline.points.push_back({p->Position(), p->PrecedingPosition(), p->FollowingPosition()});
    }
    return spline;
}

}  // namespace game
