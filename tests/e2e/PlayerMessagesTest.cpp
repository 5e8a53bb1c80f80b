// What the executable prints: a release build says only what a player must
// know, each in one line of its own; debug builds also show the log.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/core/Dev.h"
#include "tests/support/Process.h"

namespace {

using testsupport::GamePath;
using testsupport::RunProgram;

constexpr int Timeout = 120;

std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

class PlayerMessages : public ::testing::Test {
protected:
    void SetUp() override { dir_ = testsupport::MakeTempDir("laneloop-e2e"); }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string dir_;
};

TEST_F(PlayerMessages, EngineLogLinesStayOutOfReleaseOutput) {
    // Headless: the audio's "silent by request" line is logged in debug builds only.
    const auto r = RunProgram(GamePath(), {"--headless", "--frames", "2", "--data-dir", dir_},
                              {"LC_ALL=fr_FR.UTF-8", "LC_MESSAGES=fr_FR.UTF-8", "LANG=fr_FR.UTF-8"}, Timeout);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    if (game::Dev::Production) {
        std::istringstream lines(r.output);
        for (std::string line; std::getline(lines, line);) {
            // Only the headless summary lines.
            EXPECT_TRUE(line.rfind("race: ", 0) == 0 || line.rfind("scene: ", 0) == 0) << "a log line in a release build: " << line;
        }
    } else {
        EXPECT_NE(r.output.find("Audio: silent by request"), std::string::npos) << r.output;
    }
}

TEST_F(PlayerMessages, AMissingContentFolderIsSaidInAnyBuild) {
    const auto r = RunProgram(GamePath(), {"--headless", "--frames", "2", "--data-dir", dir_},
                              {"LANELOOP_CONTENT_DIR=" + dir_ + "/no-content"}, Timeout);
    EXPECT_NE(r.exitCode, 0) << r.output;
    EXPECT_EQ(Count(r.output, "laneloop: content folder not found: " + dir_ + "/no-content"), 1u) << r.output;
}

// A machine without a sound card: ALSA's own complaints are kept quiet; our one line remains.
TEST_F(PlayerMessages, NoAudioDeviceIsOneLineWithoutAlsaNoise) {
    std::ifstream cards("/proc/asound/cards");
    std::string first;
    if (cards && std::getline(cards, first) && first.find("no soundcards") == std::string::npos) {
        GTEST_SKIP() << "this machine has a sound card";
    }
    const auto r = RunProgram(GamePath(), {"--frames", "2", "--data-dir", dir_},
                              {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=alsa"}, Timeout);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.output.find("ALSA lib"), std::string::npos) << r.output;
    EXPECT_EQ(Count(r.output, "laneloop: no audio device"), 1u) << r.output;
}

}  // namespace
