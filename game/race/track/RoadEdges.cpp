#include "game/race/track/RoadEdges.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

namespace game {

using engine::Vec2;

namespace {

constexpr float kInside = 0.006f;  // how far under another lane's asphalt an edge point counts as covered
constexpr float kJoin = 0.05f;     // ends closer than this belong to one chain
constexpr float kGraze = 0.03f;    // an edge no farther than this outside other road all along is that road's edge

struct Bounds {
    Vec2 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    Vec2 hi{std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
};

float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    const float len2 = ab.SqrLength();
    const float t = len2 > 0.0f ? std::clamp(Vec2::Dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return Vec2::Distance(p, a + ab * t);
}

// Which lane segments lie near a point: the segments of every lane in a grid
// of cells as wide as the farthest question asked (the point's own cell holds
// every segment within that reach), so an edge point looks at a few segments
// instead of every one of the track.
class Coverage {
public:
    Coverage(const std::vector<std::vector<Vec2>>& lanes, float half) : half_(half), reach_(half + kGraze) {
        Bounds all;
        for (std::size_t j = 0; j < lanes.size(); ++j) {
            const auto& l = lanes[j];
            float run = 0.0f;
            for (std::size_t k = 0; k + 1 < l.size(); ++k) {
                const float seg = Vec2::Distance(l[k], l[k + 1]);
                segments_.push_back({l[k], l[k + 1], j, run + seg * 0.5f});
                run += seg;
                for (const Vec2& p : {l[k], l[k + 1]}) {
                    all.lo = {std::min(all.lo.x, p.x), std::min(all.lo.y, p.y)};
                    all.hi = {std::max(all.hi.x, p.x), std::max(all.hi.y, p.y)};
                }
            }
        }
        if (segments_.empty()) return;
        origin_ = {all.lo.x - reach_, all.lo.y - reach_};
        cell_ = std::max(reach_, 1e-3f);
        cols_ = std::max(1, static_cast<int>(std::ceil((all.hi.x - all.lo.x + 2.0f * reach_) / cell_)) + 1);
        rows_ = std::max(1, static_cast<int>(std::ceil((all.hi.y - all.lo.y + 2.0f * reach_) / cell_)) + 1);
        // Counted, then filled: one array of segment numbers, cell by cell.
        std::vector<int> counts(static_cast<std::size_t>(cols_) * static_cast<std::size_t>(rows_) + 1, 0);
        auto eachCell = [&](const Segment& sg, auto&& f) {
            const int c0 = Col(std::min(sg.a.x, sg.b.x) - reach_), c1 = Col(std::max(sg.a.x, sg.b.x) + reach_);
            const int r0 = Row(std::min(sg.a.y, sg.b.y) - reach_), r1 = Row(std::max(sg.a.y, sg.b.y) + reach_);
            for (int r = r0; r <= r1; ++r) {
                for (int c = c0; c <= c1; ++c) f(static_cast<std::size_t>(r) * static_cast<std::size_t>(cols_) + static_cast<std::size_t>(c));
            }
        };
        for (const Segment& sg : segments_) eachCell(sg, [&](std::size_t cell) { ++counts[cell + 1]; });
        for (std::size_t i = 1; i < counts.size(); ++i) counts[i] += counts[i - 1];
        start_ = counts;
        members_.resize(static_cast<std::size_t>(counts.back()));
        for (std::size_t i = 0; i < segments_.size(); ++i) {
            eachCell(segments_[i], [&](std::size_t cell) { members_[static_cast<std::size_t>(counts[cell]++)] = static_cast<int>(i); });
        }
    }

    // Distance to the nearest lane other than the edge's own stretch of road
    // (its own lane counts where it comes back round, far along it); only
    // segments within reach count, farther ones answer no question asked.
    [[nodiscard]] float Clearance(Vec2 q, std::size_t lane, float along, float within) const {
        float best = std::numeric_limits<float>::max();
        if (segments_.empty()) return best;
        const float fc = std::floor((q.x - origin_.x) / cell_);
        const float fr = std::floor((q.y - origin_.y) / cell_);
        // Every segment's reach lies inside the grid: outside it nothing is near.
        if (!(fc >= 0.0f && fr >= 0.0f && fc < static_cast<float>(cols_) && fr < static_cast<float>(rows_))) return best;
        const std::size_t cell = static_cast<std::size_t>(fr) * static_cast<std::size_t>(cols_) + static_cast<std::size_t>(fc);
        for (int m = start_[cell]; m < start_[cell + 1]; ++m) {
            const Segment& sg = segments_[static_cast<std::size_t>(members_[static_cast<std::size_t>(m)])];
            if (sg.lane == lane && std::fabs(sg.middle - along) < half_ * 4.0f) continue;
            const float d = SegmentDistance(q, sg.a, sg.b);
            if (d <= within) best = std::min(best, d);
        }
        return best;
    }
    // Under another lane's asphalt.
    [[nodiscard]] bool Covered(Vec2 q, std::size_t lane, float along) const {
        return Clearance(q, lane, along, half_) < half_ - kInside;
    }
    // Along another lane's edge (a lane leaving another one at a shallow angle runs under its edge a while).
    [[nodiscard]] bool Grazing(Vec2 q, std::size_t lane, float along) const {
        return Clearance(q, lane, along, reach_) < half_ + kGraze;
    }

private:
    struct Segment {
        Vec2 a;
        Vec2 b;
        std::size_t lane;
        float middle;  // how far along its lane its middle lies
    };
    [[nodiscard]] int Col(float x) const { return std::clamp(static_cast<int>(std::floor((x - origin_.x) / cell_)), 0, cols_ - 1); }
    [[nodiscard]] int Row(float y) const { return std::clamp(static_cast<int>(std::floor((y - origin_.y) / cell_)), 0, rows_ - 1); }

    float half_;
    float reach_;
    std::vector<Segment> segments_;
    Vec2 origin_{};
    float cell_ = 1.0f;
    int cols_ = 0;
    int rows_ = 0;
    std::vector<int> start_;
    std::vector<int> members_;
};

Vec2 NormalAt(const std::vector<Vec2>& p, std::size_t i) {
    const std::size_t a = i > 0 ? i - 1 : 0;
    const std::size_t b = std::min(p.size() - 1, i + 1);
    const Vec2 d = (p[b] - p[a]).Normalized();
    return {-d.y, d.x};
}

// The edge pieces one side of one lane leaves uncovered, their ends moved onto
// the edge of the covering road.
void SidePieces(const std::vector<Vec2>& lane, std::size_t index, float side, float half, const Coverage& coverage,
                std::vector<std::vector<Vec2>>& out) {
    const std::size_t n = lane.size();
    std::vector<Vec2> edge(n);
    std::vector<float> along(n, 0.0f);
    std::vector<bool> open(n);
    for (std::size_t k = 0; k < n; ++k) {
        if (k > 0) along[k] = along[k - 1] + Vec2::Distance(lane[k - 1], lane[k]);
        edge[k] = lane[k] + NormalAt(lane, k) * (side * half);
        open[k] = !coverage.Covered(edge[k], index, along[k]);
    }
    // Where the edge passes under other road, between a covered and an open point.
    auto boundary = [&](std::size_t covered, std::size_t uncovered) {
        float lo = 0.0f;  // at the covered point
        float hi = 1.0f;
        for (int step = 0; step < 10; ++step) {
            const float mid = (lo + hi) * 0.5f;
            const Vec2 q = Vec2::Lerp(edge[covered], edge[uncovered], mid);
            if (coverage.Covered(q, index, engine::Lerp(along[covered], along[uncovered], mid))) lo = mid;
            else hi = mid;
        }
        return Vec2::Lerp(edge[covered], edge[uncovered], hi);
    };
    std::size_t k = 0;
    while (k < n) {
        if (!open[k]) {
            ++k;
            continue;
        }
        std::vector<Vec2> piece;
        std::vector<float> pieceAlong;
        if (k > 0) {
            piece.push_back(boundary(k - 1, k));
            pieceAlong.push_back(along[k]);
        }
        while (k < n && open[k]) {
            pieceAlong.push_back(along[k]);
            piece.push_back(edge[k++]);
        }
        if (k < n) {
            piece.push_back(boundary(k, k - 1));
            pieceAlong.push_back(along[k - 1]);
        }
        // A stub where the edge only touches other road (at a junction) is no edge.
        float length = 0.0f;
        for (std::size_t i = 0; i + 1 < piece.size(); ++i) length += Vec2::Distance(piece[i], piece[i + 1]);
        if (piece.size() < 2 || length <= kJoin) continue;
        bool grazing = true;
        for (std::size_t i = 0; i < piece.size() && grazing; ++i) grazing = coverage.Grazing(piece[i], index, pieceAlong[i]);
        if (!grazing) out.push_back(std::move(piece));
    }
}

}  // namespace

std::vector<RoadEdge> RoadEdges(const std::vector<std::vector<Vec2>>& lanes, float half) {
    std::vector<std::vector<Vec2>> pieces;
    const Coverage coverage(lanes, half);
    for (std::size_t i = 0; i < lanes.size(); ++i) {
        if (lanes[i].size() < 2) continue;
        for (float side : {1.0f, -1.0f}) SidePieces(lanes[i], i, side, half, coverage, pieces);
    }

    // Pair up piece ends that meet, nearest first: end 2p is the start of piece p, 2p + 1 its end.
    const std::size_t ends = pieces.size() * 2;
    auto endPoint = [&](std::size_t e) { return e % 2 == 0 ? pieces[e / 2].front() : pieces[e / 2].back(); };
    // The way out of a piece at that end.
    auto Outward = [&](std::size_t e) {
        const auto& p = pieces[e / 2];
        return e % 2 == 0 ? (p[0] - p[1]).Normalized() : (p[p.size() - 1] - p[p.size() - 2]).Normalized();
    };
    struct Pair {
        float distance;
        std::size_t a, b;
    };
    std::vector<Pair> pairs;
    for (std::size_t a = 0; a < ends; ++a) {
        for (std::size_t b = a + 1; b < ends; ++b) {
            if (a / 2 == b / 2 && pieces[a / 2].size() < 4) continue;  // a stub is not a loop
            const float d = Vec2::Distance(endPoint(a), endPoint(b));
            // Of ends that meet, those that run on straight ahead first (a lane into
            // the next one before a nose or a corner).
            if (d < kJoin) pairs.push_back({d + kJoin * 0.5f * (1.0f + Vec2::Dot(Outward(a), Outward(b))), a, b});
        }
    }
    std::sort(pairs.begin(), pairs.end(), [](const Pair& x, const Pair& y) { return x.distance < y.distance; });
    std::vector<std::size_t> partner(ends, ends);
    for (const Pair& p : pairs) {
        if (partner[p.a] != ends || partner[p.b] != ends) continue;
        partner[p.a] = p.b;
        partner[p.b] = p.a;
    }

    // Walk the chains: from every free end first, then round what is left (closed outlines).
    std::vector<bool> used(pieces.size(), false);
    std::vector<RoadEdge> edges;
    auto walk = [&](std::size_t startEnd) {
        RoadEdge edge;
        std::size_t e = startEnd;
        while (true) {
            const std::size_t piece = e / 2;
            if (used[piece]) {
                edge.closed = true;
                break;
            }
            used[piece] = true;
            const auto& pts = pieces[piece];
            const bool forward = e % 2 == 0;  // entered at its start
            const std::size_t skip = edge.points.empty() ? 0 : 1;
            if (forward) edge.points.insert(edge.points.end(), pts.begin() + static_cast<std::ptrdiff_t>(skip), pts.end());
            else edge.points.insert(edge.points.end(), pts.rbegin() + static_cast<std::ptrdiff_t>(skip), pts.rend());
            const std::size_t exit = forward ? e + 1 : e - 1;
            if (partner[exit] == ends) break;
            e = partner[exit];
        }
        if (edge.closed) edge.points.push_back(edge.points.front());
        if (edge.points.size() >= 2) edges.push_back(std::move(edge));
    };
    for (std::size_t e = 0; e < ends; ++e) {
        if (partner[e] == ends && !used[e / 2]) walk(e);
    }
    for (std::size_t p = 0; p < pieces.size(); ++p) {
        if (!used[p]) walk(p * 2);
    }
    return edges;
}

}  // namespace game
