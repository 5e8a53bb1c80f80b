#pragma once
// Track templates: the factory that builds a track's object tree from its
// content file. Lanes become Path objects with their spline objects and
// control points below them in hierarchy order, checkpoints become trigger
// boxes, and the road and ground are drawn from the sampled lanes. A file that
// is malformed or fails the checker is refused and never registered, so no
// race can start on it.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Templates.h"
#include "game/data/TemplateNames.h"
#include "game/data/TrackData.h"

namespace engine {
class GameObject;
}

namespace game {

// Builds the track under parent (call inside a construction scope, as
// Templates::Instantiate does, so the lanes wake once the whole tree exists).
engine::GameObject& BuildTrack(const TrackData& track, engine::GameObject* parent);

[[nodiscard]] engine::Template MakeTrackTemplate(TrackData track);

struct TemplateRegistration {
    std::vector<std::string> registered;  // template names
    std::vector<std::string> errors;      // one readable message per refused file
};

// Every track file of a folder read and checked, in name order; nothing
// registered yet, so any thread may do it.
struct CheckedTracks {
    std::vector<TrackData> accepted;
    std::vector<std::string> errors;  // one readable message per refused file
};
[[nodiscard]] CheckedTracks CheckTrackFiles(const std::filesystem::path& folder);
// The same a file at a time: the folder's track files in name order (an
// error when it cannot be read), then each file read and checked.
[[nodiscard]] std::vector<std::filesystem::path> TrackFiles(const std::filesystem::path& folder, std::vector<std::string>& errors);
void CheckTrackFile(const std::filesystem::path& file, CheckedTracks& into);

// Registers the accepted tracks (the errors come along).
[[nodiscard]] TemplateRegistration RegisterTrackTemplates(CheckedTracks checked);
// Loads, checks and registers every track file of a folder.
[[nodiscard]] TemplateRegistration RegisterTrackTemplates(const std::filesystem::path& folder);

}  // namespace game
