// The data folder as the executable meets it at start-up.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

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

// Whether some process holds a lock on this file (the kernel's list of locks).
bool Locked(const std::filesystem::path& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return false;
    std::ifstream locks("/proc/locks");
    // Lines name the file as major:minor:inode.
    std::string inode = ":";
    inode += std::to_string(st.st_ino);
    inode += ' ';
    for (std::string line; std::getline(locks, line);) {
        if (line.find(inode) != std::string::npos) return true;
    }
    return false;
}

TEST(DataFolder, ASecondGameOnTheSameFolderStops) {
    const std::string dir = testsupport::MakeTempDir("laneloop-e2e");
    const std::filesystem::path lock = std::filesystem::path(dir) / "laneloop.lock";
    const int first = testsupport::StartProgram(GamePath(), {"--headless", "--frames", "1000000", "--data-dir", dir});
    ASSERT_GT(first, 0);
    for (int i = 0; i < Timeout * 20 && !Locked(lock); ++i) ::usleep(50000);
    ASSERT_TRUE(Locked(lock)) << "the first game never took the folder";

    const auto second = RunProgram(GamePath(), {"--headless", "--frames", "2", "--data-dir", dir}, {}, Timeout);
    EXPECT_NE(second.exitCode, 0) << second.output;
    EXPECT_NE(second.output.find("laneloop: the data folder " + dir + " is in use by another Laneloop"),
              std::string::npos)
        << second.output;
    EXPECT_EQ(second.output.find("race:"), std::string::npos) << "the second game ran\n" << second.output;

    // However the first one ends, the folder is free again: the lock dies with its process.
    testsupport::StopProgram(first);
    const auto third = RunProgram(GamePath(), {"--headless", "--frames", "2", "--data-dir", dir}, {}, Timeout);
    EXPECT_EQ(third.exitCode, 0) << third.output;
    std::filesystem::remove_all(dir);
}

}  // namespace
