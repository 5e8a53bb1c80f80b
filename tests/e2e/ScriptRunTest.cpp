/*
 * Runs the game headless with script files and checks what a caller can see: exit code, output
 * text and the screenshots left on disk. Good scripts must exit with 0 and leave their pictures;
 * unreadable, malformed or odd ones must exit with 2 and say why. A test writes its script into
 * its own temporary directory, which also serves as the game's data directory, and removes it all
 * at the end.
 */
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "tests/support/Process.h"

namespace {

using testsupport::GamePath;
using testsupport::RunProgram;

// Returns the path to pass to --script. The stream is a temporary, so the text is on disk before
// the function returns.
std::string WriteScript(const std::string& dir, const std::string& text) {
    const std::string path = dir + "/input.txt";
    std::ofstream(path) << text;
    return path;
}

TEST(ScriptRun, TakesTheScreenshotsItAsksForAndQuitsWhenTold) {
    const std::string dir = testsupport::MakeTempDir("laneloop-script");
    // Covers both ways of giving a position, percentages for the touch and plain numbers for the
    // mouse, next to the two scripted pictures.
    const std::string script = WriteScript(dir,
                                           "frame 5 screenshot " + dir + "/early.png\n"
                                           "frame 10 touch-down 1 50% 50%\n"
                                           "frame 14 touch-up 1 50% 50%\n"
                                           "frame 15 mouse-down 100 100\n"
                                           "frame 16 mouse-up 100 100\n"
                                           "frame 20 screenshot " + dir + "/late.png\n"
                                           "frame 25 quit\n");
    // The --screenshot option asks for one more picture besides those in the script, which is why
    // three files are checked below.
    const auto r = RunProgram(GamePath(), {"--headless", "--size", "270x480", "--data-dir", dir, "--script", script,
                                           "--screenshot", dir + "/last.png"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    for (const char* name : {"/early.png", "/late.png", "/last.png"}) {
        SDL_Surface* s = IMG_Load((dir + name).c_str());
        // Fatal, since a null surface must not reach the size checks.
        ASSERT_NE(s, nullptr) << name;
        EXPECT_EQ(s->w, 270);
        EXPECT_EQ(s->h, 480);
        SDL_FreeSurface(s);
    }
    std::filesystem::remove_all(dir);
}

TEST(ScriptRun, HeadlessRunWithoutQuitEndsAfterTheLastAction) {
    const std::string dir = testsupport::MakeTempDir("laneloop-script");
    // Nothing in this script says quit, so RunProgram gets its exit code of 0 only if the game
    // ends by itself.
    const std::string script = WriteScript(dir, "frame 3 screenshot " + dir + "/only.png\n");
    const auto r = RunProgram(GamePath(), {"--headless", "--size", "90x160", "--data-dir", dir, "--script", script});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(std::filesystem::exists(dir + "/only.png"));
    std::filesystem::remove_all(dir);
}

TEST(ScriptRun, ABadScriptExitsWithTwoAndNamesTheLine) {
    const std::string dir = testsupport::MakeTempDir("laneloop-script");
    const std::string script = WriteScript(dir, "frame 1 quit\nframe 2 fly 3 4\n");
    const auto r = RunProgram(GamePath(), {"--headless", "--data-dir", dir, "--script", script});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.output.find("line 2: unknown action 'fly'"), std::string::npos) << r.output;
    // A missing file shares exit code 2 with a bad script, so only the message tells the two
    // apart.
    const auto missing = RunProgram(GamePath(), {"--headless", "--data-dir", dir, "--script", dir + "/none.txt"});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(missing.output.find("cannot read the script"), std::string::npos) << missing.output;
    std::filesystem::remove_all(dir);
}

// A script that is not a file is refused at once: a directory used to run as an
// empty script, /dev/zero to grow without end, a FIFO to hang.
TEST(ScriptRun, AScriptThatIsNotARegularFileExitsWithTwo) {
    const std::string dir = testsupport::MakeTempDir("laneloop-script");
    // Nobody opens the other end, so a plain blocking open for reading would wait forever.
    ASSERT_EQ(::mkfifo((dir + "/fifo").c_str(), 0600), 0);
    struct Case {
        std::string path;
        const char* says;
    };
    const Case cases[] = {
        {dir, "is a directory"},
        {"/dev/zero", "is a character device"},
        {dir + "/fifo", "is a FIFO"},
    };
    for (const auto& c : cases) {
        const auto r = RunProgram(GamePath(), {"--headless", "--data-dir", dir, "--script", c.path});
        // The path is added to the failure text because the cases share one loop.
        EXPECT_EQ(r.exitCode, 2) << c.path << ": " << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
