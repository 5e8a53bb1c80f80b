#pragma once
// Which template the race instantiates for a catalogue item: the name it is
// registered under with engine::Templates ("Track/ribbon", "Car/pebble") and
// the content file it is built from. The catalogue only names templates; the
// race's factories build them.
#include <filesystem>
#include <string>

namespace game {

struct TemplateRef {
    std::string name;
    std::filesystem::path file;

    [[nodiscard]] static std::string TrackName(const std::string& trackId) { return "Track/" + trackId; }
    [[nodiscard]] static std::string CarName(const std::string& carId) { return "Car/" + carId; }
};

}  // namespace game
