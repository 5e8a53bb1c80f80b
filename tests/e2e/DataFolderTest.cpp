// The data folder as the executable meets it at start-up.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/Process.h"

namespace {

using testsupport::GamePath;
using testsupport::RunProgram;

// Generous: a sanitizer build starts slowly. A hang is killed and fails.
constexpr int Timeout = 120;

TEST(DataFolder, AnUnusableFolderIsReportedAndTheGameStops) {
    const std::string dir = testsupport::MakeTempDir("laneloop-e2e");
    const std::string file = dir + "/plain-file";
    std::ofstream(file) << "not a folder";
    struct Case {
        const char* what;
        std::string dataDir;
    };
    const Case cases[] = {
        {"a regular file", file},
        {"below a regular file", file + "/laneloop"},
    };
    for (const auto& c : cases) {
        const auto r = RunProgram(GamePath(), {"--headless", "--frames", "2", "--data-dir", c.dataDir}, {}, Timeout);
        EXPECT_FALSE(r.timedOut) << c.what << ": hung\n" << r.output;
        EXPECT_NE(r.exitCode, 0) << c.what << "\n" << r.output;
        EXPECT_NE(r.output.find("Cannot create the data directory " + c.dataDir), std::string::npos)
            << c.what << "\n" << r.output;
        EXPECT_EQ(r.output.find("race:"), std::string::npos) << c.what << ": the game ran\n" << r.output;
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
