// The shipped tracks play as intended: a short balance run (two seeds, a minute
// of autopilot per track) must meet every target of a standard track.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/Process.h"

namespace {

using testsupport::RunProgram;
using testsupport::ToolPath;

class TrackBalance : public ::testing::Test {
protected:
    void SetUp() override {
        // Sanitizer builds build the tests only.
        if (!std::filesystem::exists(ToolPath("track"))) GTEST_SKIP() << "laneloop-track is not built";
    }
};

TEST_F(TrackBalance, ShippedTracksMeetTheirTargetsOnAShortRun) {
    const auto r = RunProgram(ToolPath("track"), {"balance", "--seeds", "2", "--minutes", "1", "--check"});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    for (const char* id : {"ribbon", "tangle", "practice-fork"}) EXPECT_NE(r.output.find(id), std::string::npos) << r.output;
}

TEST_F(TrackBalance, BadArgumentsNameWhatIsAllowed) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    const std::vector<Case> cases{
        {{"balance", "--seeds", "0"}, "--seeds: a whole number from 1 to 100"},
        {{"balance", "--seeds", "2.5"}, "--seeds: a whole number from 1 to 100"},
        {{"balance", "--minutes", "0"}, "--minutes: from 0.1 to 60"},
        {{"balance", "moon"}, "unknown track 'moon'; tracks: ribbon"},
    };
    for (const Case& c : cases) {
        const auto r = RunProgram(ToolPath("track"), c.args);
        EXPECT_EQ(r.exitCode, 2) << c.args.back();
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
    }
}

}  // namespace
