// A fresh profile's first race to its end: the game-over popup, the save, a
// restart with its full countdown, the way to the next track, and the way
// home with the coins.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/Process.h"

namespace {

using nlohmann::json;
using testsupport::GamePath;
using testsupport::RunProgram;

class RaceEndRun : public ::testing::Test {
protected:
    void SetUp() override { dir = testsupport::MakeTempDir("laneloop-raceend"); }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Ribbon, the free first track, crashes unattended within a minute of race time.
    testsupport::ProcessResult Race(const std::string& steps) {
        const std::string script = dir + "/steps.txt";
        std::ofstream(script) << steps;
        return RunProgram(GamePath(), {"--headless", "--size", "270x480", "--data-dir", dir + "/data", "--track", "ribbon",
                                       "--seed", "3", "--script", script});
    }
    // The text of the first visible element whose path ends with suffix.
    std::string TextOf(const std::string& dump, const std::string& suffix) {
        std::ifstream in(dir + "/" + dump);
        const json ui = json::parse(in, nullptr, false);
        if (!ui.is_object()) return "(no dump)";
        for (const auto& e : ui["elements"]) {
            const std::string path = e.value("path", "");
            if (path.size() >= suffix.size() && path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0) {
                return e.value("text", "");
            }
        }
        return "(missing)";
    }
    // The horizontal centre in pixels of the element whose path ends with suffix.
    double CentreX(const std::string& dump, const std::string& suffix) {
        std::ifstream in(dir + "/" + dump);
        const json ui = json::parse(in, nullptr, false);
        if (!ui.is_object()) return -1.0;
        for (const auto& e : ui["elements"]) {
            const std::string path = e.value("path", "");
            if (path.size() >= suffix.size() && path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0) {
                return e["rect"][0].get<double>() + e["rect"][2].get<double>() / 2.0;
            }
        }
        return -1.0;
    }
    // The save file decoded by the save tool, as XML.
    std::string Decoded() {
        const auto r = RunProgram(testsupport::ToolPath("save"), {"decode", dir + "/data/sysmem64.bll"});
        EXPECT_EQ(r.exitCode, 0) << r.output;
        return r.output;
    }
    std::string dir;
};

TEST_F(RaceEndRun, TheFirstRaceEndsInThePopupIsSavedRestartsWithACountdownAndGoesHomeWithTheCoins) {
    if (!std::filesystem::exists(testsupport::ToolPath("save"))) GTEST_SKIP() << "the save tool is not built here";
    const auto first = Race(
        "tap TutorialPopup/nextButton\n"
        "tap TutorialPopup/playButton\n"
        "wait LosePopup/restartButton 120\n"
        "wait-time 2.5\n"  // the coins have counted up
        "dump-ui " + dir + "/popup.json\n"
        "tap LosePopup/NextTrack\n"  // the carousel opens on it
        "wait-scene MainMenu\n"
        "wait-time 1\n"
        "dump-ui " + dir + "/carousel.json\n");
    ASSERT_EQ(first.exitCode, 0) << first.output;
    EXPECT_EQ(TextOf("popup.json", "LosePopup/Window/Face/Heading"), "Ribbon");
    const std::string points = TextOf("popup.json", "NormalMode/Score/Value");
    ASSERT_TRUE(!points.empty() && std::isdigit(static_cast<unsigned char>(points[0])) && points != "0") << points;
    const std::string coins = TextOf("popup.json", "LosePopup/Window/Face/Coins/Pop/Value");
    ASSERT_TRUE(!coins.empty() && std::isdigit(static_cast<unsigned char>(coins[0]))) << coins;
    const int earned = std::stoi(coins);
    EXPECT_GT(earned, 0);
    EXPECT_EQ(earned % 5, 0);
    EXPECT_EQ(TextOf("popup.json", "NextTrack/Name"), "Pretzel") << "the goal names the track it leads to";
    EXPECT_NE(TextOf("popup.json", "NextCar/Name"), "(missing)");
    EXPECT_NE(TextOf("popup.json", "NextCar/Name"), "");
    EXPECT_NEAR(CentreX("carousel.json", "TracksCarousel/pretzel"), 135.0, 20.0) << "the next track, pretzel, is centred";
    const std::string saved = Decoded();
    EXPECT_NE(saved.find("<Coins>" + std::to_string(100 + earned) + "</Coins>"), std::string::npos) << saved;
    EXPECT_NE(saved.find("<Id>ribbon</Id>"), std::string::npos) << saved;
    EXPECT_NE(saved.find("<Score>" + points + "</Score>"), std::string::npos) << saved;
    EXPECT_NE(saved.find("<Games>1</Games>"), std::string::npos) << saved;

    // The same profile: no tutorial now. Restart from the popup, then home from the next one.
    const auto second = Race(
        "wait LosePopup/restartButton 120\n"
        "wait-time 2.5\n"
        "tap LosePopup/restartButton\n"
        "wait Countdown/Three 0.5\n"  // the new race counts from 3
        "wait-time 1.5\n"            // the old popup has gone
        "wait LosePopup/homeButton 120\n"
        "wait-time 2.5\n"
        "tap LosePopup/homeButton\n"
        "wait-scene MainMenu\n"
        "wait-time 0.5\n"
        "dump-ui " + dir + "/menu.json\n");
    ASSERT_EQ(second.exitCode, 0) << second.output;
    EXPECT_NE(second.output.find("scene: MainMenu"), std::string::npos) << second.output;
    const std::string afterTwo = Decoded();
    EXPECT_NE(afterTwo.find("<Games>3</Games>"), std::string::npos) << afterTwo;
    const auto at = afterTwo.find("<Coins>");
    ASSERT_NE(at, std::string::npos);
    const std::string balance = afterTwo.substr(at + 7, afterTwo.find("</Coins>") - at - 7);
    EXPECT_EQ(TextOf("menu.json", "TopBar/Coins/Amount"), balance) << "the menu shows the saved coins";
}

}  // namespace
