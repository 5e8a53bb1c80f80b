/*
 * Checks a loaded track for faults that make it undrivable (errors) and for oddities that do not
 * (warnings), and formats the findings. ValidateTrack goes from the lane graph to the sampled
 * geometry, then to the start area, the checkpoints and the car tables. It returns early when
 * there are no lanes, the start lane is invalid or the graph is broken, since the later steps use
 * lane indices without testing them again. Otherwise it keeps collecting, so one run can report
 * many issues.
 */
#include "game/data/TrackValidator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

#include "game/data/StartArea.h"
#include "game/data/TrackFraming.h"
#include "game/data/TrackGeometry.h"
#include "game/data/TrackSchedule.h"

namespace game {

namespace {

using Severity = TrackIssue::Severity;

// The index must be valid, as the lane's id is read without a check. Callers in this code pass
// their own loop index.
std::string LaneElement(const TrackData& track, int lane) {
    return "lanes[" + std::to_string(lane) + "] (\"" + track.lanes[static_cast<std::size_t>(lane)].id + "\")";
}

// Walks the graph with an explicit stack. A lane is expanded only on its first visit, so the walk
// ends on cyclic tracks too. The starting lanes count as reached, so a caller who wants to know
// whether a lane leads back to itself must pass its successors, not the lane.
std::vector<bool> ReachableFrom(const TrackData& track, const std::vector<int>& starts) {
    std::vector<bool> seen(track.lanes.size(), false);
    std::vector<int> stack = starts;
    while (!stack.empty()) {
        const int lane = stack.back();
        stack.pop_back();
        if (lane < 0 || static_cast<std::size_t>(lane) >= seen.size() || seen[static_cast<std::size_t>(lane)]) continue;
        seen[static_cast<std::size_t>(lane)] = true;
        for (int next : track.lanes[static_cast<std::size_t>(lane)].nextPath) stack.push_back(next);
    }
    return seen;
}

float AngleBetween(engine::Vec2 a, engine::Vec2 b) {
    const float la = a.Length();
    const float lb = b.Length();
    // A vector of almost no length has no direction. Answering 0 keeps the division valid and
    // raises no warning about a sharp turn.
    if (la < 1e-6f || lb < 1e-6f) return 0.0f;
    // Rounding can push the cosine of parallel vectors just past 1, where acos gives NaN.
    const float c = std::clamp(engine::Vec2::Dot(a, b) / (la * lb), -1.0f, 1.0f);
    return std::acos(c) * engine::Rad2Deg;
}

}  // namespace

std::vector<TrackIssue> ValidateTrack(const TrackData& track) {
    std::vector<TrackIssue> issues;
    auto error = [&](std::string element, std::string message) {
        issues.push_back({Severity::Error, std::move(element), std::move(message)});
    };
    auto warning = [&](std::string element, std::string message) {
        issues.push_back({Severity::Warning, std::move(element), std::move(message)});
    };
    const int laneCount = static_cast<int>(track.lanes.size());
    auto validLane = [&](int lane) { return lane >= 0 && lane < laneCount; };
    if (laneCount == 0) {
        error("lanes", "a track needs at least one lane");
        return issues;
    }
    if (!validLane(track.startPath)) {
        error("startPath", "no such lane");
        return issues;
    }

    // Graph: successors exist, no dead end, everything reachable from the start.
    bool graphSound = true;
    for (int i = 0; i < laneCount; ++i) {
        const LaneData& lane = track.lanes[static_cast<std::size_t>(i)];
        if (lane.nextPath.empty()) {
            error(LaneElement(track, i) + ".nextPath", "dead end: the lane has no successor");
            graphSound = false;
        }
        for (int next : lane.nextPath) {
            if (!validLane(next)) {
                error(LaneElement(track, i) + ".nextPath", "successor " + std::to_string(next) + " does not exist");
                graphSound = false;
            }
        }
    }
    // Stops only after the loop has listed every bad lane. The geometry checks below index the
    // lanes by successor, so an invalid one must not get past this point.
    if (!graphSound) return issues;
    const std::vector<bool> fromStart = ReachableFrom(track, {track.startPath});
    for (int i = 0; i < laneCount; ++i) {
        if (!fromStart[static_cast<std::size_t>(i)]) error(LaneElement(track, i), "cannot be reached from the start lane");
    }
    std::vector<std::vector<bool>> reach;  // reach[i][j]: lane j follows lane i sooner or later
    // Starts from the successors, so reach[i][i] is true only if lane i lies on a cycle. With 0
    // leading to 1 and 1 back to 0, the walk for 0 starts at 1 and finds both; if 1 led on to 2
    // instead, 0 would stay unreached.
    for (int i = 0; i < laneCount; ++i) reach.push_back(ReachableFrom(track, track.lanes[static_cast<std::size_t>(i)].nextPath));
    for (int i = 0; i < laneCount; ++i) {
        const LaneData& lane = track.lanes[static_cast<std::size_t>(i)];
        if (lane.loopStart && !reach[static_cast<std::size_t>(i)][static_cast<std::size_t>(i)]) {
            error(LaneElement(track, i) + ".loopStart", "marks a loop, but the lane never leads back to itself");
        }
        if (lane.loopStart) {
            // The loop limit steers a car past the loop only at a branch offering another way.
            bool avoidable = false;
            for (const LaneData& other : track.lanes) {
                const bool entersLoop = std::find(other.nextPath.begin(), other.nextPath.end(), i) != other.nextPath.end();
                // One branching lane in front of the loop is enough. If lane 2 leads to 3 and 5
                // and lane 3 has loopStart, a car on lane 2 can be sent to 5.
                if (entersLoop && other.nextPath.size() > 1) avoidable = true;
            }
            if (!avoidable) warning(LaneElement(track, i) + ".loopStart", "no branch before the loop offers another way");
        }
    }
    const bool startOnCycle = reach[static_cast<std::size_t>(track.startPath)][static_cast<std::size_t>(track.startPath)];
    // If the start lane is not on a cycle, no lane leads back to it and the warning would apply to
    // every reachable lane. Unreachable lanes are left out below because they already have an
    // error.
    if (startOnCycle) {
        for (int i = 0; i < laneCount; ++i) {
            if (fromStart[static_cast<std::size_t>(i)] &&
                !reach[static_cast<std::size_t>(i)][static_cast<std::size_t>(track.startPath)]) {
                warning(LaneElement(track, i), "cars that take this lane never come back to the start lane");
            }
        }
    }

    // Geometry: lanes have length, meet their successors and stay on screen.
    const TrackGeometry geometry = SampleTrack(track);
    // The number in the message counts through all curves of the lane, across its splines, because
    // they are held in one list.
    for (int i = 0; i < laneCount; ++i) {
        const LaneGeometry& g = geometry.lanes[static_cast<std::size_t>(i)];
        for (std::size_t c = 0; c < g.curves.size(); ++c) {
            if (g.curves[c].GetLength() < 1e-4f) {
                error(LaneElement(track, i) + ".curve " + std::to_string(c), "curve of no length (points coincide)");
            }
        }
    }
    for (int i = 0; i < laneCount; ++i) {
        const LaneGeometry& g = geometry.lanes[static_cast<std::size_t>(i)];
        // front and back need at least one curve, so a lane without any is passed over, here and
        // as a successor.
        if (g.curves.empty()) continue;
        const engine::Vec2 end = g.curves.back().GetP2();
        const engine::Vec2 endDirection = g.curves.back().GetDirection(1.0f);
        for (int next : track.lanes[static_cast<std::size_t>(i)].nextPath) {
            const LaneGeometry& n = geometry.lanes[static_cast<std::size_t>(next)];
            if (n.curves.empty()) continue;
            const float gap = engine::Vec2::Distance(end, n.curves.front().GetP1());
            // The angle is compared only when the ends meet, so a pair of lanes gets either the
            // gap error or the warning about the turn. Leaving along (1, 0) and going on along (1,
            // 1) is a turn of 45 degrees and is reported.
            if (gap > kJunctionTolerance) {
                error(LaneElement(track, i) + ".nextPath",
                      "ends " + std::to_string(gap) + " units away from the start of \"" +
                          track.lanes[static_cast<std::size_t>(next)].id + "\" (cars would jump)");
            } else if (AngleBetween(endDirection, n.curves.front().GetDirection(0.0f)) > 20.0f) {
                warning(LaneElement(track, i) + ".nextPath",
                        "turns sharply into \"" + track.lanes[static_cast<std::size_t>(next)].id + "\"");
            }
        }
    }
    // The view is centred on the origin, and lane points lie on the middle of the road. With a
    // view 10 wide and a road 1 wide, a point at x = 4.6 reaches 5.1 with its edge and is outside
    // the 5 allowed.
    const engine::Vec2 half = track.look.view * 0.5f;
    const float margin = track.look.roadWidth * 0.5f;
    for (int i = 0; i < laneCount; ++i) {
        for (const engine::Vec2& p : geometry.lanes[static_cast<std::size_t>(i)].points) {
            if (std::fabs(p.x) + margin > half.x || std::fabs(p.y) + margin > half.y) {
                warning(LaneElement(track, i), "leaves the visible area near (" + std::to_string(p.x) + ", " +
                                                   std::to_string(p.y) + ")");
                // One warning per lane, at its first point outside; otherwise every further sample
                // would repeat it.
                break;
            }
        }
    }

    if (const float overlap = TrackFraming::Overlap(track, geometry); overlap > 0.0f) {
        warning("lanes", "the road runs " + std::to_string(overlap) +
                             " units under the race display at the top, even moved down as far as there is room");
    }

    const std::vector<Crossing> crossings = FindCrossings(geometry);
    if (crossings.empty()) warning("lanes", "no lanes cross, there is nothing to time");
    if (const auto conflict = FindStartAreaConflict(track, geometry)) {
        char where[96];
        // snprintf cuts the text off at the size of the buffer, so very large coordinates shorten
        // the message instead of overrunning it.
        std::snprintf(where, sizeof where, "%.1f units after the start, near (%.2f, %.2f)",
                      static_cast<double>(conflict->along), static_cast<double>(conflict->at.x),
                      static_cast<double>(conflict->at.y));
        // to_string writes six decimals, and the first three characters keep one of them: 1.5
        // becomes "1.500000" and then "1.5". This holds for values from 0 up to but not including
        // 10.
        error("startPath", "lane \"" + conflict->lane + "\" comes within " + std::to_string(StartArea::Clearance).substr(0, 3) +
                               " units of a just-released car's way, " + where +
                               " (keep crossings, joins and close roads out of the first " +
                               std::to_string(StartArea::Reach).substr(0, 3) + " units)");
    }

    // Checkpoints: clear of the start, and on a lane.
    const LaneGeometry& start = geometry.lanes[static_cast<std::size_t>(track.startPath)];
    for (std::size_t c = 0; c < track.checkpoints.size(); ++c) {
        const std::string element = "checkpoints[" + std::to_string(c) + "]";
        const CheckpointData& checkpoint = track.checkpoints[c];
        // The distance is 0 inside the box, so a checkpoint right on top of the start is caught as
        // well as one close to it.
        if (!start.points.empty() && DistanceToCheckpoint(checkpoint, start.points.front()) < kStartClearance) {
            error(element, "lies at the start position (a waiting car would touch it)");
        }
        int entries = 0;
        // Summed over all lanes, as a checkpoint needs only one lane that passes through it.
        for (const LaneGeometry& g : geometry.lanes) entries += CountEntries(g.points, checkpoint);
        if (entries == 0) warning(element, "no lane passes through it, it can never score");
    }
    if (track.checkpoints.empty()) warning("checkpoints", "the track has no checkpoint, a race cannot score");

    // Schedule: forced directions follow the lanes, one after the other.
    for (std::size_t r = 0; r < track.carConfig.size(); ++r) {
        const CarConfigData& row = track.carConfig[r];
        // Follows the row like a car would. The first direction must be a successor of the start
        // lane, so the start lane itself is not listed unless it follows itself. With 0 leading to
        // 1 and 1 to 2, the row {1, 2} passes, while {2} is an error at its first entry.
        int current = track.startPath;
        for (std::size_t d = 0; d < row.initialDirections.size(); ++d) {
            const std::string element = "carConfig[" + std::to_string(r) + "].initialDirections[" + std::to_string(d) + "]";
            const int lane = row.initialDirections[d];
            if (!validLane(lane)) {
                error(element, "no such lane");
                break;
            }
            const auto& next = track.lanes[static_cast<std::size_t>(current)].nextPath;
            if (std::find(next.begin(), next.end(), lane) == next.end()) {
                error(element, "\"" + track.lanes[static_cast<std::size_t>(lane)].id + "\" does not follow \"" +
                                   track.lanes[static_cast<std::size_t>(current)].id + "\" (the car would jump)");
                // Later entries are judged from the lane before them, so after a wrong one they
                // would only produce follow-up errors.
                break;
            }
            current = lane;
        }
    }
    if (track.carConfig.size() > static_cast<std::size_t>(track.maxCars)) {
        warning("carConfig", "has more rows than maxCars; the rows after car " + std::to_string(track.maxCars) +
                                 " are never used");
    }
    if (!track.practice && track.carConfig.size() < 2) {
        warning("carConfig", "releases only the first car by itself");
    }
    if (track.practice && track.practiceConfig.empty()) warning("practiceConfig", "a practice track without its table");
    for (std::size_t r = 0; r < track.practiceConfig.size(); ++r) {
        const std::string& key = track.practiceConfig[r].numberOfCars;
        // The text "0" and text that is no number both give 0. FindPracticeConfig keys its rows by
        // this value, so several such rows would replace one another there.
        if (ParseCarCount(key) == 0) {
            warning("practiceConfig[" + std::to_string(r) + "].numberOfCars", "\"" + key + "\" counts as 0 cars");
        }
    }
    return issues;
}

// Warnings alone, or an empty list, give false.
bool HasErrors(const std::vector<TrackIssue>& issues) {
    return std::any_of(issues.begin(), issues.end(), [](const TrackIssue& i) { return i.severity == Severity::Error; });
}

// Falls back to the id when the track has no source, for example "oval: error: lanes: a track
// needs at least one lane".
std::string FormatIssue(const TrackData& track, const TrackIssue& issue) {
    return (track.source.empty() ? track.id : track.source) + ": " +
           (issue.severity == Severity::Error ? "error" : "warning") + ": " + issue.element + ": " + issue.message;
}

}  // namespace game
