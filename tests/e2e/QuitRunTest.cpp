// Quitting keeps what the player did: closing the window, a quit signal from
// the desktop or a terminal, or the end of a scripted run. And a race left
// for another window waits, paused, for the player.
#include <gtest/gtest.h>
#include <sys/types.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/support/FileText.h"
#include "tests/support/Process.h"
#include "tests/support/SaveSeed.h"

namespace {

using testsupport::GamePath;
using testsupport::RunProgram;

// From the menu: buy the second track (1,400 coins of 2,000) and stop on the menu.
const char* const BuyPretzel =
    "wait-scene Loader\n"
    "wait-scene MainMenu\n"
    "tap pretzel\n"
    "wait-time 0.4\n"
    "tap pretzel/unlockButton\n"
    "wait UnlockTrackPopup/payButton\n"
    "tap UnlockTrackPopup/payButton\n"
    "wait pretzel/playButton\n";

class QuitRun : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(testsupport::ToolPath("save"))) GTEST_SKIP() << "the save tool is not built here";
        dir = testsupport::MakeTempDir("laneloop-quit");
        data = dir + "/data";
        std::filesystem::create_directories(data);
        ASSERT_EQ(testsupport::SeedPrivacyAnswered(data), "");
        ASSERT_EQ(testsupport::SeedCoins(data, 2000), "");
    }
    void TearDown() override {
        if (!dir.empty()) std::filesystem::remove_all(dir);
    }
    std::string Script(const std::string& steps) {
        const std::string path = dir + "/steps.txt";
        std::ofstream(path) << steps;
        return path;
    }
    std::string Decoded() {
        const auto r = RunProgram(testsupport::ToolPath("save"), {"decode", data + "/sysmem64.bll"});
        EXPECT_EQ(r.exitCode, 0) << r.output;
        return r.output;
    }
    void ExpectPurchaseKept(const std::string& what) {
        const std::string saved = Decoded();
        EXPECT_NE(saved.find("<Coins>600</Coins>"), std::string::npos) << what << ": " << saved;
        EXPECT_NE(saved.find("<Id>pretzel</Id>"), std::string::npos) << what << ": " << saved;
    }
    std::string dir;
    std::string data;
};

TEST_F(QuitRun, ClosingTheWindowAfterAPurchaseKeepsIt) {
    const auto r = RunProgram(GamePath(), {"--headless", "--size", "540x960", "--data-dir", data, "--script",
                                           Script(std::string(BuyPretzel) + "window close\nwait-time 30\n")},
                              {}, 120);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ExpectPurchaseKept("window closed");
}

// A signal is a request to quit, answered the ordinary way (exit 0) after the
// save; SIGHUP (a closed terminal, a logout) used to end the game outright.
TEST_F(QuitRun, AQuitSignalSavesAndEndsCleanly) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        std::filesystem::remove(data + "/sysmem64.bll");
        std::filesystem::remove(data + "/sysmem64.bll.bkp");
        ASSERT_EQ(testsupport::SeedCoins(data, 2000), "");
        const std::string marker = dir + "/bought.json";
        std::filesystem::remove(marker);
        // The run stays in the menu long after the purchase; the signal ends it.
        const int pid = testsupport::StartProgram(
            GamePath(), {"--headless", "--size", "540x960", "--data-dir", data, "--dt", "0.05", "--script",
                         Script(std::string(BuyPretzel) + "dump-ui " + marker + "\nwait-time 100000\n")});
        ASSERT_GT(pid, 0);
        for (int i = 0; i < 3000 && !std::filesystem::exists(marker); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ASSERT_TRUE(std::filesystem::exists(marker)) << "the purchase was not made";
        ASSERT_EQ(::kill(pid, signal), 0);
        EXPECT_EQ(testsupport::WaitProgram(pid, 30), 0);
        ExpectPurchaseKept(strsignal(signal));
    }
}

// Minimised mid-race, the race pauses as the pause button would; a minute later
// it is still running, not over.
TEST_F(QuitRun, MinimisingTheWindowPausesARunningRace) {
    const std::string ui = dir + "/ui.json";
    const auto r = RunProgram(GamePath(), {"--headless", "--size", "270x480", "--data-dir", data, "--script",
                                           Script("wait-scene MainMenu\n"
                                                  "tap ribbon/playButton\n"
                                                  "wait-scene Game\n"
                                                  "tap TutorialPopup/nextButton\n"
                                                  "tap TutorialPopup/playButton\n"
                                                  "wait pauseButton\n"
                                                  "wait-time 3\n"
                                                  "window minimize\n"
                                                  "wait-time 60\n"
                                                  "window restore\n"
                                                  "wait-time 1\n"
                                                  "dump-ui " + ui + "\n")},
                              {}, 300);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(testsupport::FileText(ui).find("PausePopup"), std::string::npos) << "no pause popup";
    EXPECT_EQ(testsupport::FileText(ui).find("LosePopup"), std::string::npos) << "the race ran on and ended";
    EXPECT_NE(r.output.find("over=no"), std::string::npos) << r.output;
}

}  // namespace
