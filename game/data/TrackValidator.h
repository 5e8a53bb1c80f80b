#pragma once
// Rules a track must follow before a race may start on it (errors), and hints
// for whoever designs it (warnings).
#include <string>
#include <vector>

#include "game/data/TrackData.h"

namespace game {

struct TrackIssue {
    enum class Severity { Error, Warning };
    Severity severity = Severity::Error;
    std::string element;  // e.g. lanes[2] ("left").nextPath
    std::string message;
};

// A waiting car sits on the start point: no checkpoint may come this close.
inline constexpr float kStartClearance = 0.5f;
// Lane ends and the starts of their successors must meet this closely.
inline constexpr float kJunctionTolerance = 0.02f;

[[nodiscard]] std::vector<TrackIssue> ValidateTrack(const TrackData& track);
[[nodiscard]] bool HasErrors(const std::vector<TrackIssue>& issues);
// "<file>: error: <element>: <message>"
[[nodiscard]] std::string FormatIssue(const TrackData& track, const TrackIssue& issue);

}  // namespace game
