#pragma once
// The race scene "Game", assembled in code: the camera, the long-lived
// managers when the app has none yet, the race controller with its track and
// cars, the touch input and the race display.
#include <string>
#include <vector>

namespace game {

struct GameSceneSettings {
    bool autoplay = false;      // a driver holds the cars (demos, tests, benchmarks)
    std::string track;          // race on this track instead of the player's choice (kept as it is)
    bool skipTutorial = false;  // no lesson this run (the player's "seen" flag is not touched)
};

class GameScene {
public:
    static constexpr const char* Name = "Game";
    static void SetSettings(const GameSceneSettings& settings);
    [[nodiscard]] static const GameSceneSettings& Settings();
    // Registers the track and car templates from content (once per process);
    // returns one message per refused file.
    static std::vector<std::string> RegisterTemplates();
    static void Build();
};

}  // namespace game
