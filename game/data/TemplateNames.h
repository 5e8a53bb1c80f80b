#pragma once
// The names tracks and cars register under with engine::Templates ("track:ribbon",
// "car:pebble"). Kept with the data so the catalogue can name a template without
// reaching into the race's factories.
#include <string>

namespace game {

[[nodiscard]] inline std::string TrackTemplateName(const std::string& trackId) { return "track:" + trackId; }
[[nodiscard]] inline std::string CarTemplateName(const std::string& carId) { return "car:" + carId; }

}  // namespace game
