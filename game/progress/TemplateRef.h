#pragma once
// Which template the race instantiates for a catalogue item: the name it is
// registered under with engine::Templates ("track:ribbon", "car:pebble") and
// the content file it is built from. The catalogue only names templates; the
// race's factories build them.
#include <filesystem>
#include <string>

#include "game/data/TemplateNames.h"

namespace game {

struct TemplateRef {
    std::string name;
    std::filesystem::path file;

    [[nodiscard]] static std::string TrackName(const std::string& trackId) { return TrackTemplateName(trackId); }
    [[nodiscard]] static std::string CarName(const std::string& carId) { return CarTemplateName(carId); }
};

}  // namespace game
