/*
 * Turns a track's splines into sampled lanes and answers geometric questions about them.
 * SampleTrack scales each lane through PlaceSplines, builds its curves and samples their points,
 * keeping the lane order of the track data. CountEntries tests such points with
 * DistanceToCheckpoint, and FindCrossings thins them out before it compares segments.
 */
#include "game/data/TrackGeometry.h"

#include <algorithm>
#include <cmath>

namespace game {

std::vector<Spline> PlaceSplines(const std::vector<Spline>& splines, float scale, engine::Vec2 origin) {
    std::vector<Spline> placed = splines;
    for (Spline& spline : placed) {
        for (SplinePoint& p : spline.points) {
            // The handles are absolute positions, not offsets from the point, so they need the
            // same scale and shift. With scale 2 and origin (1, 0), (3, 4) lands on (7, 8).
            p.position = origin + p.position * scale;
            p.preceding = origin + p.preceding * scale;
            p.following = origin + p.following * scale;
        }
    }
    return placed;
}

TrackGeometry SampleTrack(const TrackData& track, float scale, float screenRatio) {
    TrackGeometry geometry;
    geometry.pathAccuracy = AdjustedPathAccuracy(track.pathAccuracy, screenRatio, track.designRatio);
    geometry.lanes.reserve(track.lanes.size());
    for (const LaneData& lane : track.lanes) {
        LaneGeometry g;
        g.curves = BuildCurves(PlaceSplines(lane.splines, scale));
        g.points = SampleCurves(g.curves, geometry.pathAccuracy);
        for (const PathCurve& c : g.curves) g.length += c.GetLength();
        geometry.lanes.push_back(std::move(g));
    }
    return geometry;
}

float DistanceToCheckpoint(const CheckpointData& checkpoint, engine::Vec2 p) {
    // Turning the offset back by the box's rotation lets the box be treated as axis-aligned around
    // zero. For a 2 by 1 box and local (4, 4.5), dx is 3, dy is 4 and the distance is 5.
    const engine::Vec2 local = (p - checkpoint.position).Rotated(-checkpoint.rotation);
    const float dx = std::max(std::fabs(local.x) - checkpoint.size.x * 0.5f, 0.0f);
    const float dy = std::max(std::fabs(local.y) - checkpoint.size.y * 0.5f, 0.0f);
    return std::sqrt(dx * dx + dy * dy);
}

int CountEntries(const std::vector<engine::Vec2>& points, const CheckpointData& checkpoint) {
    int entries = 0;
    bool inside = false;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const bool now = DistanceToCheckpoint(checkpoint, points[i]) <= 0.0f;
        if (now && (!inside || i == 0)) ++entries;
        inside = now;
    }
    return entries;
}

namespace {

bool SegmentsCross(engine::Vec2 a, engine::Vec2 b, engine::Vec2 c, engine::Vec2 d, engine::Vec2& at) {
    const engine::Vec2 r = b - a;
    const engine::Vec2 s = d - c;
    const float denom = engine::Vec2::Cross(r, s);
    if (std::fabs(denom) < 1e-9f) return false;
    const float t = engine::Vec2::Cross(c - a, s) / denom;
    const float u = engine::Vec2::Cross(c - a, r) / denom;
    // A segment owns its start but not its end, so a crossing on a shared vertex belongs to one
    // segment, not two.
    if (t < 0.0f || t >= 1.0f || u < 0.0f || u >= 1.0f) return false;
    at = a + r * t;
    return true;
}

}  // namespace

std::vector<Crossing> FindCrossings(const TrackGeometry& geometry) {
    // Coarse polylines are enough to find crossings; junctions are excluded
    // because lanes meet and part there without crossing.
    constexpr std::size_t stride = 4;
    constexpr float junctionClearance = 0.3f;
    std::vector<std::vector<engine::Vec2>> coarse;
    std::vector<engine::Vec2> junctions;
    for (const LaneGeometry& lane : geometry.lanes) {
        std::vector<engine::Vec2> line;
        for (std::size_t i = 0; i < lane.points.size(); i += stride) line.push_back(lane.points[i]);
        // Keeps the lane's true end: of 10 points the stride takes 0, 4 and 8, and 9 is added
        // here; of 9 points, 8 is already the last.
        if (!lane.points.empty() && (lane.points.size() - 1) % stride != 0) line.push_back(lane.points.back());
        if (!lane.points.empty()) {
            junctions.push_back(lane.points.front());
            junctions.push_back(lane.points.back());
        }
        // Pushed even when empty, so that a position in coarse stays the lane's index for laneA
        // and laneB.
        coarse.push_back(std::move(line));
    }
    auto nearJunction = [&](engine::Vec2 p) {
        return std::any_of(junctions.begin(), junctions.end(),
                           [&](engine::Vec2 j) { return engine::Vec2::Distance(j, p) < junctionClearance; });
    };
    std::vector<Crossing> crossings;
    for (std::size_t a = 0; a < coarse.size(); ++a) {
        for (std::size_t b = a; b < coarse.size(); ++b) {
            const auto& la = coarse[a];
            const auto& lb = coarse[b];
            for (std::size_t i = 0; i + 1 < la.size(); ++i) {
                // Neighbouring segments of one lane share a vertex, so the comparison starts two
                // further on.
                for (std::size_t j = (a == b ? i + 2 : 0); j + 1 < lb.size(); ++j) {
                    engine::Vec2 at;
                    if (!SegmentsCross(la[i], la[i + 1], lb[j], lb[j + 1], at) || nearJunction(at)) continue;
                    crossings.push_back({at, static_cast<int>(a), static_cast<int>(b)});
                }
            }
        }
    }
    return crossings;
}

}  // namespace game
