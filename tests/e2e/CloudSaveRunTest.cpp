// Two computers sharing one cloud folder, each with its own data folder: A
// buys a track; B, installed afresh, starts with A's coins and track.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/FileText.h"
#include "tests/support/Process.h"
#include "tests/support/SaveSeed.h"

namespace {

using testsupport::GamePath;
using testsupport::RunProgram;

class CloudSaveRun : public ::testing::Test {
protected:
    void SetUp() override {
        dir = testsupport::MakeTempDir("laneloop-cloudrun");
        cloud = dir + "/cloud";
        for (const auto& d : {cloud, dir + "/a", dir + "/b"}) std::filesystem::create_directories(d);
        // Both players are past the age gate; B's game data is still fresh.
        for (const auto& d : {dir + "/a", dir + "/b"}) ASSERT_EQ(testsupport::SeedPrivacyAnswered(d), "");
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    testsupport::ProcessResult Play(const std::string& who, const std::string& steps) {
        const std::string script = dir + "/" + who + ".txt";
        std::ofstream(script, std::ios::binary) << steps;
        return RunProgram(GamePath(), {"--headless", "--size", "540x960", "--data-dir", dir + "/" + who, "--script", script},
                          {"LANELOOP_CLOUD_SERVICE=folder:" + cloud}, 120);
    }

    std::string dir, cloud;
};

TEST_F(CloudSaveRun, AFreshInstallationStartsWithTheProgressAnotherOneSaved) {
    ASSERT_EQ(testsupport::SeedCoins(dir + "/a", 2000), "");
    const auto a = Play("a",
                        "wait-scene MainMenu\n"
                        "tap pretzel\n"
                        "wait-time 0.4\n"
                        "tap pretzel/unlockButton\n"
                        "wait UnlockTrackPopup/payButton\n"
                        "tap UnlockTrackPopup/payButton\n"
                        "wait pretzel/playButton\n"
                        "wait-time 0.5\n");
    ASSERT_EQ(a.exitCode, 0) << a.output;
    ASSERT_TRUE(std::filesystem::exists(cloud + "/savedgame"));

    const auto b = Play("b",
                        "wait-scene MainMenu\n"
                        "tap pretzel\n"
                        "wait pretzel/playButton\n"
                        "wait-time 0.5\n"
                        "dump-ui " + dir + "/b-ui.json\n");
    ASSERT_EQ(b.exitCode, 0) << b.output;
    const std::string ui = testsupport::FileText(dir + "/b-ui.json");
    EXPECT_NE(ui.find("\"600\""), std::string::npos) << ui;
    // The track is B's now: its slide offers play, not the purchase.
    EXPECT_NE(ui.find("pretzel/Face/Controls/PurchasedGroup/playButton"), std::string::npos);
}

}  // namespace
