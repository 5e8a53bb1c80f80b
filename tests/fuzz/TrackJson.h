/*
 * A track in memory refers to its lanes by index, while the file names them by id, so the writer
 * turns each index back into the id of its lane. TrackJson builds the nested lists first, lanes,
 * checkpoints, schedule and practice rows, and then puts them into one object with the plain
 * fields. List order is kept throughout, and points and sizes become [x, y] pairs.
 */
#pragma once
// Writes a read track back as a track file, every field spelled out, so that a
// fuzz target can check that reading what was read gives the same track.
#include <nlohmann/json.hpp>

#include "game/data/TrackData.h"

namespace fuzzing {

inline nlohmann::json Pair(engine::Vec2 v) { return nlohmann::json::array({v.x, v.y}); }

inline nlohmann::json TrackJson(const game::TrackData& t) {
    using nlohmann::json;
    // An index outside the lanes throws std::out_of_range, and -1 does too, as the cast makes it
    // huge. The start path also goes through here, so a track without lanes throws.
    auto laneId = [&](int i) { return t.lanes.at(static_cast<std::size_t>(i)).id; };
    json lanes = json::array();
    for (const auto& lane : t.lanes) {
        // Starts as an array because a default json value is null, and a lane with no next path
        // would then be written as null instead of [].
        json next = json::array();
        for (int n : lane.nextPath) next.push_back(laneId(n));
        json splines = json::array();
        for (const auto& s : lane.splines) {
            json points = json::array();
            for (const auto& p : s.points) {
                points.push_back({{"position", Pair(p.position)}, {"preceding", Pair(p.preceding)},
                                  {"following", Pair(p.following)}});
            }
            splines.push_back({{"invertPath", s.invertPath}, {"points", points}});
        }
        lanes.push_back({{"id", lane.id}, {"nextPath", next}, {"loopStart", lane.loopStart}, {"splines", splines}});
    }
    json checkpoints = json::array();
    for (const auto& c : t.checkpoints) {
        checkpoints.push_back({{"position", Pair(c.position)}, {"rotation", c.rotation}, {"size", Pair(c.size)},
                               {"pointOnOtherSide", c.pointOnOtherSide}});
    }
    json schedule = json::array();
    for (const auto& row : t.carConfig) {
        json directions = json::array();
        for (int d : row.initialDirections) directions.push_back(laneId(d));
        schedule.push_back({{"releaseTime", row.releaseTime}, {"initialDirections", directions}});
    }
    json practice = json::array();
    for (const auto& row : t.practiceConfig) {
        practice.push_back({{"numberOfCars", row.numberOfCars}, {"nextThreshold", row.nextThreshold},
                            {"maxPoints", row.maxPoints}, {"pointsMultiplier", row.pointsMultiplier}});
    }
    // The format number is fixed here and not taken from the track; the mode is spelled from the
    // practice flag.
    return {{"format", 1},
            {"id", t.id},
            {"name", t.name},
            {"mode", t.practice ? "practice" : "standard"},
            {"startPath", laneId(t.startPath)},
            {"maxCars", t.maxCars},
            {"pointsMultiplier", t.pointsMultiplier},
            {"lapsForMaxStars", t.lapsForMaxStars},
            {"pathAccuracy", t.pathAccuracy},
            {"designRatio", t.designRatio},
            {"look", {{"roadWidth", t.look.roadWidth}, {"backdrop", t.look.backdrop}, {"view", Pair(t.look.view)}}},
            {"lanes", lanes},
            {"checkpoints", checkpoints},
            {"carConfig", schedule},
            {"practiceConfig", practice}};
}

}  // namespace fuzzing
