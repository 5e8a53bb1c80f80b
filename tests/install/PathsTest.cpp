/*
 * Checks how the installed content folder and the program's own folder are found, and what the
 * game prints for --version. The folder tests call Paths directly, the first on a made-up install
 * prefix in a temporary folder; the version test runs the game as a process.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "engine/core/Paths.h"
#include "tests/support/Process.h"

namespace {

namespace fs = std::filesystem;

TEST(InstalledContent, FoundBesideTheExecutableOnlyWhenThere) {
    const fs::path prefix = testsupport::MakeTempDir("laneloop-prefix");
    fs::create_directories(prefix / "bin");
    // Asked before share/laneloop exists, which shows that the folder is looked for on disk and
    // not just worked out from the path of bin.
    EXPECT_TRUE(engine::Paths::InstalledContentDir(prefix / "bin").empty()) << "nothing installed yet";
    fs::create_directories(prefix / "share" / "laneloop");
    EXPECT_EQ(engine::Paths::InstalledContentDir(prefix / "bin"), prefix / "share" / "laneloop");
    EXPECT_TRUE(engine::Paths::InstalledContentDir({}).empty());
    fs::remove_all(prefix);
}

TEST(InstalledContent, TheExecutableFolderIsThisTestsOwn) {
    const fs::path dir = engine::Paths::ExecutableDir();
    ASSERT_FALSE(dir.empty());
    // The folder is recognised by an entry named test_install, so a renamed test program fails
    // here.
    EXPECT_TRUE(fs::exists(dir / "test_install"));
}

TEST(Version, NamesTheGameVersionAndBuild) {
    const auto r = testsupport::RunProgram(testsupport::GamePath(), {"--version"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(std::regex_search(r.output, std::regex(R"(^Laneloop \d+\.\d+\.\d+ \((Release|Debug)[^)]*\)\n$)")))
        << r.output;
}

}  // namespace
