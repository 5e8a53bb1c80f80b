// What a test run or a demo asks for on the command line stays that run's:
// the player's stored track choice and tutorial flag are left alone.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/Process.h"

namespace {

using testsupport::GamePath;
using testsupport::RunProgram;

class CommandLine : public ::testing::Test {
protected:
    void SetUp() override { dir = testsupport::MakeTempDir("laneloop-cli"); }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // The headless summary line of a short run in this data folder.
    std::string Race(std::vector<std::string> args) {
        args.insert(args.end(), {"--headless", "--frames", "2", "--size", "180x320", "--data-dir", dir});
        const auto r = RunProgram(GamePath(), args, {}, 120);
        EXPECT_EQ(r.exitCode, 0) << r.output;
        const auto at = r.output.find("race: ");
        return at == std::string::npos ? std::string() : r.output.substr(at, r.output.find(' ', at + 6) - at);
    }
    std::string dir;
};

TEST_F(CommandLine, ARunsTrackAndDriverLeaveThePlayersChoiceAndLesson) {
    // A first race of one's own shows the lesson first (no track raced yet); the race waits behind it.
    EXPECT_EQ(Race({"--track", "star", "--autoplay"}), "race: track=star");
    EXPECT_EQ(Race({"--scene", "game"}), "race: track=") << "the tutorial was marked as seen by the demo";
    EXPECT_EQ(Race({"--track", "tangle", "--no-tutorial"}), "race: track=tangle");
    // The player never chose a track: their race is on the first one, not on the demo's.
    EXPECT_EQ(Race({"--scene", "Game", "--no-tutorial"}), "race: track=ribbon");
}

TEST_F(CommandLine, AWindowWithoutADisplayFailsAtOnce) {
    const auto r = RunProgram(GamePath(), {"--frames", "2", "--data-dir", dir},
                              {"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER="}, 60);
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("no display to open a window on"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("--headless"), std::string::npos) << r.output;
}

}  // namespace
