#pragma once
// A frame of a race as the player sees it, drawn headless through the real
// track and car templates, the race camera and the engine's render system.
#include <string>

namespace tools {

struct ShotSettings {
    int width = 1080;
    int height = 1920;
    int cars = 4;         // released cars, spread along the lanes
    float seconds = 0.0f; // extra driving before the picture (0: just enough to spread them)
};

// 0 on success; messages on stderr.
int Shot(const std::string& trackFile, const std::string& out, const ShotSettings& settings);

}  // namespace tools
