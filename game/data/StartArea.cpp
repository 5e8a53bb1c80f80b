/*
 * Checks whether other road comes too close to the stretch after the start point. Walk spreads out
 * along the lane links, forward and then backward, and records the distance at which it meets each
 * point. FindStartAreaConflict takes the near part of the forward marks as the reach and compares
 * it with the points that neither walk marked. Marks, lanes and points share the same indices, so
 * track.lanes and geometry.lanes must run in parallel.
 */
#include "game/data/StartArea.h"

#include <algorithm>
#include <vector>

namespace game {

namespace {

// Marks, lane by lane, the points within `budget` of the start along every way
// forward (or backward through the lanes that lead in).
void Walk(const TrackData& track, const TrackGeometry& geometry, bool forward, float budget,
          std::vector<std::vector<float>>& along) {
    struct Step {
        int lane;
        float spent;  // distance already covered when this lane is entered
    };
    // Distance is counted in points, not measured: at accuracy 50 a step is 0.02 units.
    const float unit = 1.0f / static_cast<float>(geometry.pathAccuracy);
    std::vector<Step> stack{{track.startPath, 0.0f}};
    bool first = true;
    while (!stack.empty()) {
        const Step s = stack.back();
        stack.pop_back();
        const auto& points = geometry.lanes[static_cast<std::size_t>(s.lane)].points;
        auto& marks = along[static_cast<std::size_t>(s.lane)];
        const int n = static_cast<int>(points.size());
        float spent = s.spent;
        bool ranOut = false;
        // Forward: from point 0 on; backward: from the last point down (the start
        // lane itself is left to the lanes before it).
        if (forward || !first) {
            for (int k = 0; k < n; ++k) {
                const int i = forward ? k : n - 1 - k;
                // A lane's entry point costs nothing, as it stands for the same place as the end
                // of the lane before.
                if (k > 0) spent += unit;
                if (spent > budget) {
                    ranOut = true;
                    break;
                }
                // Equal counts as reached too, so a walk that comes round a loop to its own marks
                // stops. A shorter way still overwrites a longer one.
                if (marks[static_cast<std::size_t>(i)] <= spent) {
                    ranOut = true;  // reached sooner another way
                    break;
                }
                marks[static_cast<std::size_t>(i)] = spent;
            }
        }
        first = false;
        // Only a lane covered to its end passes the walk on, with the distance spent so far.
        if (ranOut) continue;
        if (forward) {
            for (int next : track.lanes[static_cast<std::size_t>(s.lane)].nextPath) stack.push_back({next, spent});
        } else {
            // Lanes store only their successors, so the ones leading in are found by searching
            // them all.
            for (std::size_t l = 0; l < track.lanes.size(); ++l) {
                for (int next : track.lanes[l].nextPath) {
                    if (next == s.lane) stack.push_back({static_cast<int>(l), spent});
                }
            }
        }
    }
}

}  // namespace

std::optional<StartAreaConflict> FindStartAreaConflict(const TrackData& track, const TrackGeometry& geometry) {
    if (track.startPath < 0 || static_cast<std::size_t>(track.startPath) >= geometry.lanes.size()) return std::nullopt;
    const auto& startPoints = geometry.lanes[static_cast<std::size_t>(track.startPath)].points;
    if (startPoints.empty()) return std::nullopt;

    std::vector<int> feeders;
    for (std::size_t l = 0; l < track.lanes.size(); ++l) {
        for (int next : track.lanes[l].nextPath) {
            if (next == track.startPath) feeders.push_back(static_cast<int>(l));
        }
    }
    // One lane leading in is the normal way round. With more, the second in lane order is the one
    // named.
    if (feeders.size() > 1) {
        return StartAreaConflict{track.lanes[static_cast<std::size_t>(feeders[1])].id, 0.0f, startPoints.front()};
    }

    // Larger than either budget, so it marks a point as not reached; it is stored and compared
    // unchanged, which makes the exact test below sound.
    constexpr float none = 1e9f;
    auto fresh = [&] {
        std::vector<std::vector<float>> v;
        for (const auto& lane : geometry.lanes) v.emplace_back(lane.points.size(), none);
        return v;
    };
    std::vector<std::vector<float>> ahead = fresh();
    std::vector<std::vector<float>> behind = fresh();
    // Goes 1.2 past the 2.5 of the reach, to 3.7, so that the road just beyond the reach's end is
    // not taken for a conflict.
    Walk(track, geometry, true, StartArea::Reach + StartArea::Neighbourhood, ahead);
    Walk(track, geometry, false, StartArea::Neighbourhood, behind);

    // The reach, nearest the start first: the conflict a new car meets first is reported.
    struct Reached {
        engine::Vec2 p;
        float along;
    };
    std::vector<Reached> reach;
    for (std::size_t l = 0; l < geometry.lanes.size(); ++l) {
        for (std::size_t i = 0; i < ahead[l].size(); ++i) {
            if (ahead[l][i] <= StartArea::Reach) reach.push_back({geometry.lanes[l].points[i], ahead[l][i]});
        }
    }
    std::sort(reach.begin(), reach.end(), [](const Reached& a, const Reached& b) { return a.along < b.along; });
    const float clearance2 = StartArea::Clearance * StartArea::Clearance;
    for (const Reached& r : reach) {
        for (std::size_t l = 0; l < geometry.lanes.size(); ++l) {
            const auto& points = geometry.lanes[l].points;
            for (std::size_t i = 0; i < points.size(); ++i) {
                // Without this the reach would conflict with its own next points. Unmarked points
                // of the same lane are still compared, so a lane that bends back on itself is
                // caught.
                if (ahead[l][i] != none || behind[l][i] != none) continue;  // the reach's own road
                const engine::Vec2 d = points[i] - r.p;
                // Squared lengths are compared to save a root, here against 0.64. The point
                // returned is the first in lane order that is too near, not necessarily the
                // nearest.
                if (engine::Vec2::Dot(d, d) < clearance2) return StartAreaConflict{track.lanes[l].id, r.along, points[i]};
            }
        }
    }
    return std::nullopt;
}

}  // namespace game
