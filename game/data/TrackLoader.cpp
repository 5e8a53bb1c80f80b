/*
 * Turns the JSON text of a track into a TrackData in which lane ids have become indices into its
 * lane list. LoadTrackFile reads the file and passes the text to ParseTrack, which runs Read
 * through ParseRecord. Read and its helpers throw FieldError at the first bad element, so a track
 * comes back only when the whole text passed. Read goes over the lanes twice, because a lane may
 * name a successor that stands further down the list. What is checked here is form and references;
 * whether the lanes make a drivable track is left to ValidateTrack.
 */
#include "game/data/TrackLoader.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <unordered_map>

#include "game/data/JsonFields.h"

namespace game {

namespace {

using namespace json_fields;

// Read accepts exactly this number, neither older nor newer ones.
constexpr int kFormat = 1;
constexpr float kBig = 1.0e6f;
// Every lane point of a track together; the shipped tracks have about 4,000.
constexpr long long kMaxSampledPoints = 50'000;

SplinePoint ReadPoint(const Json& j, const std::string& where) {
    RequireObject(j, where, {"position", "preceding", "following"});
    SplinePoint p;
    p.position = Vec2(j, "position", where);
    // A point without handles is a corner: both controls sit on the point.
    p.preceding = Vec2(j, "preceding", where, false, p.position);
    p.following = Vec2(j, "following", where, false, p.position);
    return p;
}

Spline ReadSpline(const Json& j, const std::string& where) {
    RequireObject(j, where, {"invertPath", "points"});
    Spline spline;
    spline.invertPath = Bool(j, "invertPath", where, false);
    const Json& points = RequireArray(j, "points", where);
    // A curve runs between two neighbouring points, so a single point would give the lane nothing
    // to drive on.
    if (points.size() < 2) throw FieldError(Join(where, "points"), "a spline needs at least two points");
    for (std::size_t i = 0; i < points.size(); ++i) {
        spline.points.push_back(ReadPoint(points[i], Index(Join(where, "points"), i)));
    }
    return spline;
}

// Resolves a lane id to its index in TrackData::lanes. The map must already hold the whole lane
// list, or a valid forward reference would be refused. As an unknown id throws, an index stored by
// Read is in range when it returns.
int LaneRef(const Json& j, const std::string& where, const std::unordered_map<std::string, int>& lanes) {
    if (!j.is_string()) throw FieldError(where, "expected a lane id");
    const std::string id = j.get<std::string>();
    const auto it = lanes.find(id);
    if (it == lanes.end()) throw FieldError(where, "no lane \"" + id + "\"");
    return it->second;
}

// Adds the id to the position in the list, so that a message can be matched to the lane without
// counting entries. It can be used only once the id has been read.
std::string LaneLabel(const std::string& where, const std::string& id) { return where + " (\"" + id + "\")"; }

// Builds the track in the order its parts depend on each other: plain fields, lane ids, lane
// contents, the sample limit, and then the parts that refer to lanes. The sample limit needs both
// pathAccuracy and the finished splines, and startPath and carConfig need the full id map. A new
// field must also be added to the key list given to RequireObject.
TrackData Read(const Json& root) {
    const std::string top;
    RequireObject(root, top,
                  {"format", "id", "name", "mode", "startPath", "maxCars", "pointsMultiplier", "lapsForMaxStars",
                   "pathAccuracy", "designRatio", "look", "lanes", "checkpoints", "carConfig", "practiceConfig"});
    const int format = Int(root, "format", top, 0, 1, std::numeric_limits<int>::max(), true);
    // Compared before the other fields are read, so that a file in format 2 is refused for its
    // format rather than for a field whose meaning may have changed.
    if (format != kFormat) {
        throw FieldError("format", "format " + std::to_string(format) + " is not known (this game reads " +
                                       std::to_string(kFormat) + ")");
    }
    TrackData track;
    track.id = Id(root, "id", top);
    track.name = String(root, "name", top);
    if (track.name.empty()) throw FieldError("name", "must not be empty");
    const std::string standard = "standard";
    const std::string mode = String(root, "mode", top, &standard);
    if (mode != "standard" && mode != "practice") throw FieldError("mode", "must be \"standard\" or \"practice\"");
    track.practice = mode == "practice";
    track.maxCars = Int(root, "maxCars", top, 6, 1, 64);
    track.pointsMultiplier = Float(root, "pointsMultiplier", top, 1.0f, 0.0f, 1000.0f);
    track.lapsForMaxStars = Float(root, "lapsForMaxStars", top, 50.0f, 1.0f, kBig);
    track.pathAccuracy = Int(root, "pathAccuracy", top, 50, 1, 1000);
    track.designRatio = Float(root, "designRatio", top, 0.5625f, 0.1f, 10.0f);

    if (root.contains("look")) {
        // Without a look section the values TrackData starts with stay in force. They are also
        // handed over as the fallback for each field, so a section may set just some of them.
        const Json& look = root["look"];
        RequireObject(look, "look", {"roadWidth", "backdrop", "view"});
        track.look.roadWidth = Float(look, "roadWidth", "look", track.look.roadWidth, 0.05f, 10.0f);
        track.look.backdrop = String(look, "backdrop", "look", &track.look.backdrop);
        const auto& known = KnownBackdrops();
        if (std::find(known.begin(), known.end(), track.look.backdrop) == known.end()) {
            std::string list;
            for (const auto& name : known) list += (list.empty() ? "" : ", ") + name;
            throw FieldError("look.backdrop", "\"" + track.look.backdrop + "\" is not one of " + list);
        }
        track.look.view = Vec2(look, "view", "look", false, track.look.view);
        if (track.look.view.x <= 0.0f || track.look.view.y <= 0.0f) {
            throw FieldError("look.view", "width and height must be positive");
        }
    }

    // Lanes first by id, so that references may point forwards.
    const Json& lanes = RequireArray(root, "lanes", top);
    if (lanes.empty()) throw FieldError("lanes", "a track needs at least one lane");
    std::unordered_map<std::string, int> laneIndex;
    for (std::size_t i = 0; i < lanes.size(); ++i) {
        const std::string where = Index("lanes", i);
        RequireObject(lanes[i], where, {"id", "nextPath", "loopStart", "splines"});
        LaneData lane;
        lane.id = Id(lanes[i], "id", where);
        // emplace leaves an existing entry alone and returns false, which is how a repeated id
        // shows. Letting it pass would leave the second lane without any reference that could
        // reach it.
        if (!laneIndex.emplace(lane.id, static_cast<int>(i)).second) {
            throw FieldError(LaneLabel(where, lane.id) + ".id", "a lane with this id comes earlier");
        }
        track.lanes.push_back(std::move(lane));
    }
    // The second pass relies on entry i of the JSON being track.lanes[i]. No lane is added to the
    // list here, so the reference to the lane stays valid while its splines and successors are
    // filled in.
    for (std::size_t i = 0; i < lanes.size(); ++i) {
        LaneData& lane = track.lanes[i];
        const std::string where = LaneLabel(Index("lanes", i), lane.id);
        lane.loopStart = Bool(lanes[i], "loopStart", where, false);
        const Json& splines = RequireArray(lanes[i], "splines", where);
        if (splines.empty()) throw FieldError(Join(where, "splines"), "a lane needs at least one spline");
        for (std::size_t s = 0; s < splines.size(); ++s) {
            lane.splines.push_back(ReadSpline(splines[s], Index(Join(where, "splines"), s)));
        }
        const Json& next = RequireArray(lanes[i], "nextPath", where);
        for (std::size_t n = 0; n < next.size(); ++n) {
            const std::string at = Index(Join(where, "nextPath"), n);
            const int target = LaneRef(next[n], at, laneIndex);
            if (std::find(lane.nextPath.begin(), lane.nextPath.end(), target) != lane.nextPath.end()) {
                throw FieldError(at, "lane \"" + track.lanes[static_cast<std::size_t>(target)].id + "\" is listed twice");
            }
            lane.nextPath.push_back(target);
        }
    }
    // Lanes are sampled when a race or the checker builds the track, and the
    // checker compares every part of a lane with every other: a few very long
    // lanes would take the memory and time of thousands of tracks.
    long long samples = 0;
    // Works out the number of points from the curve lengths alone, without creating them. A curve
    // of length 1.01 at pathAccuracy 50 gives 50.5, rounded up to 51, plus one for its end: 52.
    // The sum is taken over the unscaled lanes and may reach the limit exactly.
    for (const LaneData& lane : track.lanes) {
        for (const PathCurve& curve : BuildCurves(lane.splines)) {
            samples += static_cast<long long>(std::ceil(curve.GetLength() * static_cast<float>(track.pathAccuracy))) + 1;
        }
    }
    if (samples > kMaxSampledPoints) {
        throw FieldError("lanes", "the lanes sample to " + std::to_string(samples) + " points at pathAccuracy " +
                                      std::to_string(track.pathAccuracy) + ", more than " +
                                      std::to_string(kMaxSampledPoints) + " (shorter lanes or a lower pathAccuracy)");
    }

    // The key has to be known to exist before root[...] looks it up.
    if (!root.contains("startPath")) throw FieldError("startPath", "missing (the id of the start lane)");
    track.startPath = LaneRef(root["startPath"], "startPath", laneIndex);

    const Json& checkpoints = RequireArray(root, "checkpoints", top, false);
    for (std::size_t i = 0; i < checkpoints.size(); ++i) {
        const std::string where = Index("checkpoints", i);
        RequireObject(checkpoints[i], where, {"position", "rotation", "size", "pointOnOtherSide"});
        CheckpointData c;
        c.position = Vec2(checkpoints[i], "position", where);
        c.rotation = Float(checkpoints[i], "rotation", where, 0.0f, -3600.0f, 3600.0f);
        c.size = Vec2(checkpoints[i], "size", where, false, c.size);
        // DistanceToCheckpoint subtracts half the size from the offset. With a negative size that
        // would add to it, and no point could ever count as inside.
        if (c.size.x <= 0.0f || c.size.y <= 0.0f) throw FieldError(Join(where, "size"), "width and height must be positive");
        c.pointOnOtherSide = Bool(checkpoints[i], "pointOnOtherSide", where, false);
        track.checkpoints.push_back(c);
    }

    const Json& schedule = RequireArray(root, "carConfig", top, false);
    for (std::size_t i = 0; i < schedule.size(); ++i) {
        const std::string where = Index("carConfig", i);
        RequireObject(schedule[i], where, {"releaseTime", "initialDirections"});
        CarConfigData row;
        row.releaseTime = Float(schedule[i], "releaseTime", where, 0.0f, 0.0f, 3600.0f);
        const Json& directions = RequireArray(schedule[i], "initialDirections", where, false);
        for (std::size_t d = 0; d < directions.size(); ++d) {
            // Only the existence of each lane is settled here. ValidateTrack checks that the lanes
            // follow one another from the start lane.
            row.initialDirections.push_back(LaneRef(directions[d], Index(Join(where, "initialDirections"), d), laneIndex));
        }
        track.carConfig.push_back(std::move(row));
    }

    const Json& practice = RequireArray(root, "practiceConfig", top, false);
    for (std::size_t i = 0; i < practice.size(); ++i) {
        const std::string where = Index("practiceConfig", i);
        RequireObject(practice[i], where, {"numberOfCars", "nextThreshold", "maxPoints", "pointsMultiplier"});
        PracticeConfigData row;
        // The key stays text, even if it is no number. ParseCarCount converts it when a row is
        // looked up, and ValidateTrack warns about keys that come out as 0.
        row.numberOfCars = String(practice[i], "numberOfCars", where);
        row.nextThreshold = Int(practice[i], "nextThreshold", where, 0, 0, std::numeric_limits<int>::max(), true);
        row.maxPoints = Int(practice[i], "maxPoints", where, 0, 0, std::numeric_limits<int>::max(), true);
        row.pointsMultiplier = Float(practice[i], "pointsMultiplier", where, 1.0f, 0.0f, 1000.0f);
        track.practiceConfig.push_back(std::move(row));
    }
    return track;
}

}  // namespace

TrackLoadResult ParseTrack(std::string_view text, std::string_view sourceName) {
    TrackLoadResult result;
    result.track = ParseRecord<TrackData>(text, std::string(sourceName), Read, result.error);
    return result;
}

TrackLoadResult LoadTrackFile(const std::filesystem::path& file) {
    TrackLoadResult result;
    std::string text;
    if (!ReadTextFile(file, text, result.error)) return result;
    result = ParseTrack(text, file.string());
    // The id must equal the file name without its extension, letter for letter: oval.json has to
    // hold the id oval. The message is put together before the reset because it quotes the id from
    // the track. After the reset the result tests as false, like any other failed load.
    if (result.track && result.track->id != file.stem().string()) {
        result.error = file.string() + ": id: \"" + result.track->id + "\" differs from the file name";
        result.track.reset();
    }
    return result;
}

}  // namespace game
