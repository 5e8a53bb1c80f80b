#pragma once
// The executable's command line.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool headless = false;
    int width = 1080;
    int height = 1920;
    bool sizeGiven = false;
    std::optional<long> frames;      // stop after N frames
    std::optional<double> dt;        // fixed frame step in seconds
    std::uint32_t seed = 0;
    bool seedGiven = false;
    std::string dataDir;             // empty: the default data directory
    std::string screenshot;          // PNG written after the last frame
    std::string scene;               // scene to start in (empty: the default)
    std::string track;               // track id for --scene Game
    std::string script;              // scripted input file
    std::string language;            // forced language code
    bool autoplay = false;
    bool noTutorial = false;         // race at once, without the lesson (the player's flag is kept)
    int fps = 60;
    bool fpsGiven = false;           // a fixed rate instead of the game's own rule
    bool help = false;
    bool version = false;
};

struct ParseResult {
    Options options;
    std::string error;  // empty on success
};

ParseResult ParseOptions(const std::vector<std::string>& args);
std::string UsageText();
// The usage text followed by what this installation offers: tracks, scenes, languages.
std::string HelpText(const std::vector<std::string>& tracks, const std::vector<std::string>& scenes,
                     const std::vector<std::string>& languages);
// The registered scene whose name matches without regard to case, or empty.
std::string MatchScene(const std::string& name, const std::vector<std::string>& scenes);

}  // namespace app
