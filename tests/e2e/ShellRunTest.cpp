// The app around the race, driven by name through the scripted steps:
// splash, loader, main menu, a purchase, a race and the way home.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/persistence/DataManager.h"
#include "game/persistence/GameState.h"
#include "tests/support/FileText.h"
#include "tests/support/Process.h"
#include "tests/support/SaveSeed.h"

namespace {

using testsupport::GamePath;
using testsupport::RunProgram;

// Returns the path it was given so that the call can stand directly in an argument list, as in
// Play.
std::string Write(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// Gives each test a fresh directory in which the privacy question is already answered. The usual
// order is to seed the save, Play the steps, then read the result back with Saved.
class ShellRun : public ::testing::Test {
protected:
    void SetUp() override {
        dir = testsupport::MakeTempDir("laneloop-shell");
        data = dir + "/data";
        std::filesystem::create_directories(data);
        // The helper returns an error text, empty on success. A fatal failure in SetUp skips the
        // test body, while TearDown still runs.
        ASSERT_EQ(testsupport::SeedPrivacyAnswered(data), "");
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // Must come before Play, because the game gets the data directory when it starts. A failure
    // here leaves only this helper, not the calling test.
    void SeedCoins(int coins) {
        const std::string problem = testsupport::SeedCoins(data, coins);
        ASSERT_TRUE(problem.empty()) << problem;
    }
    // Each call overwrites steps.txt and starts a new process on the same data directory, so a
    // second Play in one test meets whatever the first one saved.
    testsupport::ProcessResult Play(const std::string& steps) {
        return RunProgram(GamePath(), {"--headless", "--size", "540x960", "--data-dir", data, "--script",
                                       Write(dir + "/steps.txt", steps)});
    }
    game::GameState Saved() {
        const auto read = game::DataManager::ReadFile(data + "/" + game::DataManager::FileName);
        EXPECT_EQ(read.Status, game::DataManager::DataFileStatus::Valid) << read.Message;
        // After a failed read the test goes on with a default state instead of reading an empty
        // optional.
        return read.State.value_or(game::GameState{});
    }
    // Root of everything a test writes. Scripts and UI dumps go here, outside the data directory
    // that the game is given.
    std::string dir;
    std::string data;
};

TEST_F(ShellRun, FromSplashToAPurchasedTrackRaceAndHomeAgain) {
    SeedCoins(2000);
    const auto r = Play(
        "wait-scene Loader\n"
        "wait-scene MainMenu\n"
        "tap pretzel\n"            // centres it
        "wait-time 0.4\n"
        "tap pretzel/unlockButton\n"
        "wait UnlockTrackPopup/payButton\n"
        "tap UnlockTrackPopup/payButton\n"
        "wait pretzel/playButton\n"
        "tap pretzel/playButton\n"
        "wait-scene Game\n"
        "tap TutorialPopup/nextButton\n"
        "tap TutorialPopup/playButton\n"
        "wait pauseButton\n"
        "tap pauseButton\n"
        "tap PausePopup/homeButton\n"
        "wait-scene MainMenu\n"
        "wait garageButton\n");
    // A step that cannot be done ends the run with 3, so 0 means the whole path was walked.
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("scene: MainMenu"), std::string::npos) << r.output;
    const game::GameState save = Saved();
    // Of the 2000 seeded coins 600 remain, so the unlock and the abandoned race together cost
    // 1400.
    EXPECT_EQ(save.Coins, 600);
    // Fatal because the next line indexes the first element.
    ASSERT_EQ(save.Tracks.size(), 1u);
    EXPECT_EQ(save.Tracks[0].Id, "pretzel");
}

TEST_F(ShellRun, AStepThatCannotBeDoneEndsWithThreeAndSaysWhatWasThere) {
    const auto r = Play("wait-scene MainMenu\ntap noSuchButton\n");
    EXPECT_EQ(r.exitCode, 3) << r.output;
    EXPECT_NE(r.output.find("line 2 (tap noSuchButton)"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("garageButton"), std::string::npos) << r.output;

    // The last number is a time limit in seconds, too short for a script that does nothing to
    // reach a race.
    const auto late = Play("wait-scene Game 0.5\n");
    EXPECT_EQ(late.exitCode, 3) << late.output;
    EXPECT_NE(late.output.find("did not start within 0.5 s"), std::string::npos) << late.output;
}

TEST_F(ShellRun, UnreadableGameDataStopsAtTheLoaderAndKeepsTheFile) {
    // Compared byte for byte after the run, so a repaired, replaced or emptied file would fail.
    const std::string garbage = "not a save file at all";
    Write(data + "/sysmem64.bll", garbage);
    // The waits after the tap and the key give the popup time to close if it were going to, before
    // the dump records the UI.
    const auto r = Play("wait DataErrorPopup/helpButton\ntap DataErrorPopup/helpButton\nwait-time 0.5\nkey escape\nwait-time 0.5\n"
                        "dump-ui " + dir + "/ui.json\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("scene: Loader"), std::string::npos) << r.output;
    EXPECT_EQ(testsupport::FileText(data + "/sysmem64.bll"), garbage);
    // Escape does not dismiss a popup that waits for nothing but help.
    EXPECT_NE(testsupport::FileText(dir + "/ui.json").find("DataErrorPopup/Window/Face/helpButton"), std::string::npos);
}

}  // namespace
