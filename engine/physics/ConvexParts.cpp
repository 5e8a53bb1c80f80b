/*
 * Cuts an outline into convex counter-clockwise pieces. SplitConvex cleans the points, then uses
 * the signed area to reject a flat outline and to reverse a clockwise one, because the convexity
 * test and the ear clipping both read a positive cross product as a left turn. An outline that
 * passes the convexity test stays whole or becomes a fan; any other is cut into triangles.
 */
#include "engine/physics/ConvexParts.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Used as a squared distance in Clean, this merges neighbours closer than about 0.0003 units.
constexpr float kEpsilon = 1e-7f;

float Cross3(Vec2 a, Vec2 b, Vec2 c) { return Vec2::Cross(b - a, c - a); }

// Drops repeated points and points on a straight line between their neighbours.
std::vector<Vec2> Clean(const std::vector<Vec2>& in) {
    std::vector<Vec2> pts;
    for (const Vec2& p : in) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
        if (pts.empty() || (p - pts.back()).SqrLength() > kEpsilon) pts.push_back(p);
    }
    if (pts.size() > 1 && (pts.front() - pts.back()).SqrLength() <= kEpsilon) pts.pop_back();
    // A removal changes the corners on both sides of it, so the scan restarts until a full pass
    // removes nothing.
    bool removed = true;
    while (removed && pts.size() >= 3) {
        removed = false;
        for (std::size_t i = 0; i < pts.size() && pts.size() >= 3; ++i) {
            const Vec2 a = pts[(i + pts.size() - 1) % pts.size()];
            const Vec2 c = pts[(i + 1) % pts.size()];
            // The cross product is the corner's height times the chord a-c, so for chords longer
            // than one unit the limit is a height of 1e-7.
            if (std::fabs(Cross3(a, pts[i], c)) <= kEpsilon * std::max(1.0f, (c - a).Length())) {
                pts.erase(pts.begin() + static_cast<std::ptrdiff_t>(i));
                removed = true;
                break;
            }
        }
    }
    return pts;
}

bool IsConvex(const std::vector<Vec2>& ccw) {
    const std::size_t n = ccw.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (Cross3(ccw[i], ccw[(i + 1) % n], ccw[(i + 2) % n]) < 0.0f) return false;
    }
    return true;
}

bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    return Cross3(a, b, p) >= 0.0f && Cross3(b, c, p) >= 0.0f && Cross3(c, a, p) >= 0.0f;
}

// Ear clipping of a counter-clockwise simple polygon.
std::vector<std::vector<Vec2>> Triangulate(std::vector<Vec2> pts) {
    std::vector<std::vector<Vec2>> out;
    // Each pass clips one ear or leaves the loop. A simple outline of n points gives n - 2
    // triangles, so five points give three.
    std::size_t guard = pts.size() * pts.size() + 8;
    while (pts.size() > 3 && guard-- > 0) {
        const std::size_t n = pts.size();
        bool clipped = false;
        for (std::size_t i = 0; i < n; ++i) {
            const Vec2 a = pts[(i + n - 1) % n];
            const Vec2 b = pts[i];
            const Vec2 c = pts[(i + 1) % n];
            if (Cross3(a, b, c) <= 0.0f) continue;  // reflex corner
            bool empty = true;
            for (std::size_t j = 0; j < n && empty; ++j) {
                if (j == i || j == (i + n - 1) % n || j == (i + 1) % n) continue;
                // A point on the edge counts as inside and blocks the ear.
                if (InTriangle(pts[j], a, b, c)) empty = false;
            }
            if (!empty) continue;
            out.push_back({a, b, c});
            pts.erase(pts.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
            break;
        }
        if (!clipped) break;  // self-intersecting outline: keep what we have
    }
    if (pts.size() == 3 && Cross3(pts[0], pts[1], pts[2]) > 0.0f) out.push_back(pts);
    return out;
}

}  // namespace

// Positive for a counter-clockwise outline: the unit square sums to 2 and gives 1.
float SignedArea(const std::vector<Vec2>& outline) {
    float twice = 0.0f;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        twice += Vec2::Cross(outline[i], outline[(i + 1) % outline.size()]);
    }
    return twice * 0.5f;
}

std::vector<std::vector<Vec2>> SplitConvex(const std::vector<Vec2>& outline, int maxPoints) {
    // With a limit of 2 the fan's stride, limit - 2, would be zero and its loop would not end.
    maxPoints = std::max(maxPoints, 3);
    std::vector<Vec2> pts = Clean(outline);
    if (pts.size() < 3) return {};
    const float area = SignedArea(pts);
    if (std::fabs(area) <= kEpsilon) return {};
    if (area < 0.0f) std::reverse(pts.begin(), pts.end());
    if (!IsConvex(pts)) return Triangulate(std::move(pts));
    const auto limit = static_cast<std::size_t>(maxPoints);
    if (pts.size() <= limit) return {pts};
    // A fan of pieces sharing the first point.
    std::vector<std::vector<Vec2>> out;
    // Neighbouring pieces share an edge from point 0. Ten points with a limit of 8 give 0 to 7,
    // then, from start 7, the piece 0, 7, 8, 9.
    for (std::size_t start = 1; start + 1 < pts.size(); start += limit - 2) {
        std::vector<Vec2> piece{pts[0]};
        for (std::size_t k = start; k < pts.size() && piece.size() < limit; ++k) piece.push_back(pts[k]);
        out.push_back(std::move(piece));
    }
    return out;
}

}  // namespace engine
