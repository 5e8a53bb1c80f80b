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

// Loads, checks and registers every track file of a folder.
[[nodiscard]] TemplateRegistration RegisterTrackTemplates(const std::filesystem::path& folder);

}  // namespace game
