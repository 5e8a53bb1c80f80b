// Two computers that both moved on, played through the real game: the
// game-over popup's cloud prompt opens the versions above the popup, and no
// race runs behind them. An offline race alone never asks anything.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tests/support/Process.h"
#include "tests/support/SaveSeed.h"

namespace {

using nlohmann::json;
using testsupport::GamePath;
using testsupport::RunProgram;

class CloudConflictRun : public ::testing::Test {
protected:
    void SetUp() override {
        dir = testsupport::MakeTempDir("laneloop-cloudconflict");
        cloud = dir + "/cloud";
        for (const auto& d : {cloud, dir + "/a", dir + "/b"}) std::filesystem::create_directories(d);
        for (const auto& d : {dir + "/a", dir + "/b"}) ASSERT_EQ(testsupport::SeedPrivacyAnswered(d), "");
    }
    void TearDown() override {
        if (std::getenv("LANELOOP_KEEP_TEST_DIR") == nullptr) std::filesystem::remove_all(dir);
    }

    // One run of `who` from the menu, online or not.
    testsupport::ProcessResult Race(const std::string& who, const std::string& steps, bool online = true) {
        const std::string script = dir + "/" + who + "-" + std::to_string(++runs) + ".txt";
        std::ofstream(script, std::ios::binary) << steps;
        const std::string service = online ? "folder:" + cloud : "folder:" + dir + "/unplugged";
        return RunProgram(GamePath(),
                          // Seeds apart: a seed also fixes the installation id a new profile draws.
                          {"--headless", "--size", "540x960", "--data-dir", dir + "/" + who, "--seed",
                           who == "a" ? "3" : "4", "--script", script},
                          {"LANELOOP_CLOUD_SERVICE=" + service}, 180);
    }
    // A race to its end and a moment for the save; a profile's first race opens with the tutorial.
    static std::string ToTheEnd(bool first, const std::string& more = "") {
        return std::string("wait-scene MainMenu\nwait ribbon/playButton\ntap ribbon/playButton\nwait-scene Game\n") +
               (first ? "tap TutorialPopup/nextButton\ntap TutorialPopup/playButton\n" : "") +
               "wait LosePopup/restartButton 120\n"
               "wait-time 2.5\n" + more;
    }
    // The visible elements of a dump whose path contains `part`.
    std::vector<json> Visible(const std::string& dump, const std::string& part) {
        std::ifstream in(dir + "/" + dump);
        const json ui = json::parse(in, nullptr, false);
        std::vector<json> found;
        if (!ui.is_object()) return found;
        for (const auto& e : ui["elements"]) {
            if (e.value("path", "").find(part) != std::string::npos) found.push_back(e);
        }
        return found;
    }

    std::string dir, cloud;
    int runs = 0;
};

TEST_F(CloudConflictRun, TheVersionsOpenAboveTheGameOverPopupAndNoRaceRunsBehindThem) {
    // A saves; B, fresh, adopts it; then both race on, A online, B offline.
    ASSERT_EQ(Race("a", ToTheEnd(true)).exitCode, 0);
    ASSERT_EQ(Race("b", "wait-scene MainMenu\nwait-time 1\n").exitCode, 0);
    ASSERT_EQ(Race("a", ToTheEnd(false)).exitCode, 0);
    const auto offline = Race("b", ToTheEnd(true), false);
    ASSERT_EQ(offline.exitCode, 0) << offline.output;

    // B online again: both moved on, so the game-over popup asks.
    const auto b = Race("b", ToTheEnd(false, "wait ConflictsPrompt/Content/Button 10\n"
                                      "wait-time 0.5\n"
                                      "screenshot " + dir + "/prompt.png\n"
                                      "tap ConflictsPrompt/Content/Button\n"
                                      "wait ConflictsPopup/keepButton 10\n"
                                      "wait-time 1\n"
                                      "screenshot " + dir + "/versions.png\n"
                                      "dump-ui " + dir + "/versions.json\n"
                                      "tap ConflictsPopup/keepButton\n"  // the first row: this computer's
                                      "wait LosePopup/restartButton 10\n"
                                      "wait-time 1\n"
                                      "dump-ui " + dir + "/chosen.json\n"
                                      "tap LosePopup/restartButton\n"
                                      "wait Countdown/Three 2\n"
                                      "wait-time 2\n"
                                      "dump-ui " + dir + "/after.json\n"));
    ASSERT_EQ(b.exitCode, 0) << b.output;
    EXPECT_FALSE(Visible("versions.json", "ConflictsPopup/").empty()) << "the versions are on screen";
    for (const json& e : Visible("versions.json", "LosePopup/")) {
        EXPECT_FALSE(e.value("interactable", false)) << e.dump() << ": nothing behind the versions takes a tap";
    }
    EXPECT_TRUE(Visible("chosen.json", "ConflictsPopup/").empty()) << "choosing closed the versions";
    EXPECT_TRUE(Visible("after.json", "ConflictsPopup/").empty()) << "the new race runs with nothing over it";
    EXPECT_FALSE(Visible("after.json", "GameUI/").empty());
}

}  // namespace
