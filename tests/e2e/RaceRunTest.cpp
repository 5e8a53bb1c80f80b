/*
 * Runs the game program headless on named tracks and judges each race from outside: by its exit
 * code, the "race:" line in its output and the pictures it saves. Each run gets a new temporary
 * data directory, so nothing saved by one race can change the next. The races are steered by a
 * script file, by the autopilot with a seed, or not at all when the track name is refused.
 */
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/Process.h"

namespace {

using testsupport::GamePath;
using testsupport::RunProgram;

// The tutorial's two buttons sit at the same place: tap through it, then let the race run unattended.
TEST(RaceRun, AnUnattendedScriptedRaceReachesTheCrashAndTakesItsPictures) {
    const std::string dir = testsupport::MakeTempDir("laneloop-race");
    const std::string script = dir + "/input.txt";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // game reads it. The frame 10 entry stands after frame 52, so the first picture depends on
    // actions being taken by frame number, not by their place in the file.
    std::ofstream(script) << "frame 20 mouse-down 50% 75%\nframe 22 mouse-up 50% 75%\n"
                             "frame 50 mouse-down 50% 75%\nframe 52 mouse-up 50% 75%\n"
                             "frame 10 screenshot " + dir + "/tutorial.png\n"
                             "frame 120 screenshot " + dir + "/countdown.png\n"
                             "frame 5400 screenshot " + dir + "/end.png\nframe 5401 quit\n";
    const auto r = RunProgram(GamePath(), {"--headless", "--size", "270x480", "--data-dir", dir, "--track", "tangle",
                                           "--script", script});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("race: track=tangle over=yes"), std::string::npos) << r.output;
    for (const char* name : {"/tutorial.png", "/countdown.png", "/end.png"}) {
        SDL_Surface* s = IMG_Load((dir + name).c_str());
        // A fatal check, because the lines below read through the pointer.
        ASSERT_NE(s, nullptr) << name;
        EXPECT_EQ(s->w, 270);
        SDL_FreeSurface(s);
    }
    std::filesystem::remove_all(dir);
}

// Good play earns three stars before the track's late cars make the race hard
// (Pretzel: 58 points for three stars, its fifth car leaves at 74 s).
TEST(RaceRun, TheAutopilotReachesThreeStarsWithoutACrash) {
    const std::string dir = testsupport::MakeTempDir("laneloop-race");
    const auto r = RunProgram(GamePath(), {"--headless", "--size", "180x320", "--data-dir", dir, "--track", "pretzel",
                                           "--autoplay", "--seed", "7", "--frames", "4200"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // Matching "over=no" in this text is the check that no crash ended the race. The text stops
    // right before the number, and std::stoi reads digits up to the first other character, so
    // "points=61" followed by more text gives 61.
    const auto at = r.output.find("race: track=pretzel over=no points=");
    ASSERT_NE(at, std::string::npos) << r.output;
    EXPECT_GE(std::stoi(r.output.substr(at + std::string("race: track=pretzel over=no points=").size())), 58) << r.output;
    std::filesystem::remove_all(dir);
}

// Lineup, themes and branch choices follow the seed, so a seeded race repeats exactly.
TEST(RaceRun, ASeededRaceRepeats) {
    // Returns only the "race:" line, without its newline, or an empty string when there is none.
    // The check inside is not fatal because fatal ones need a function that returns void.
    auto race = [](const char* seed) {
        const std::string dir = testsupport::MakeTempDir("laneloop-race");
        const auto r = RunProgram(GamePath(), {"--headless", "--size", "180x320", "--data-dir", dir, "--track",
                                               "cloverleaf", "--autoplay", "--seed", seed, "--frames", "2400"});
        std::filesystem::remove_all(dir);
        EXPECT_EQ(r.exitCode, 0) << r.output;
        const auto at = r.output.find("race: ");
        return at == std::string::npos ? std::string() : r.output.substr(at, r.output.find('\n', at) - at);
    };
    const std::string first = race("11");
    // Two runs that both printed no race line would otherwise compare as equal.
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(race("11"), first);
}

TEST(RaceRun, AnUnknownTrackIsRefusedWithItsName) {
    const std::string dir = testsupport::MakeTempDir("laneloop-race");
    // No frame count or script is passed, so the refusal itself has to end the process.
    const auto r = RunProgram(GamePath(), {"--headless", "--data-dir", dir, "--track", "moon"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.output.find("unknown track 'moon'"), std::string::npos) << r.output;
    std::filesystem::remove_all(dir);
}

}  // namespace
