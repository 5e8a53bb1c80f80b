/*
 * Runs the game executable as a child process and judges it from outside, by its exit code, its
 * printed text and the files it leaves. The runs that draw are headless and end by themselves
 * after a fixed number of frames. They keep their profile in a temporary folder given by
 * --data-dir, while the bad command lines get theirs through the environment. The tests share only
 * the environment of the test process, which a child inherits; the sound test changes it and puts
 * it back.
 */
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/Process.h"

namespace {

using testsupport::GamePath;
using testsupport::RunProgram;

TEST(HeadlessRun, WritesAFullSizePngOfTheLastFrame) {
    const std::string dir = testsupport::MakeTempDir("laneloop-e2e");
    const std::string png = dir + "/out.png";
    // No --size is given, so the picture has the default frame, 1080 by 1920.
    const auto r = RunProgram(GamePath(), {"--headless", "--frames", "30", "--data-dir", dir, "--screenshot", png});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    SDL_Surface* s = IMG_Load(png.c_str());
    // Must be an ASSERT, because the lines below dereference s. IMG_Load decodes the file, so one
    // that exists but is no readable picture fails here too.
    ASSERT_NE(s, nullptr) << IMG_GetError();
    EXPECT_EQ(s->w, 1080);
    EXPECT_EQ(s->h, 1920);
    SDL_FreeSurface(s);
    std::filesystem::remove_all(dir);
}

TEST(HeadlessRun, MakesNoSoundsAndKeepsNone) {
    // Nothing is heard headless: no tune or effect is synthesised, none lands in the cache.
    const std::string dir = testsupport::MakeTempDir("laneloop-e2e");
    const std::string cache = dir + "/cache";
    const char* before = std::getenv("LANELOOP_CACHE_DIR");
    // A copy is needed, since setenv may invalidate the pointer that getenv returned.
    const std::string saved = before != nullptr ? before : "";
    setenv("LANELOOP_CACHE_DIR", cache.c_str(), 1);
    const auto r = RunProgram(GamePath(), {"--headless", "--frames", "300", "--data-dir", dir});
    // Restored before the first assertion that can leave the test, so later tests see the old
    // value. A variable that was not set is removed, because an empty one is not the same as none.
    if (before != nullptr) {
        setenv("LANELOOP_CACHE_DIR", saved.c_str(), 1);
    } else {
        unsetenv("LANELOOP_CACHE_DIR");
    }
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // The painted mark may be kept there; no sound is.
    if (std::filesystem::exists(cache)) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(cache)) {
            // Searching backwards from position 0 tests for a prefix: mark-1.png gives 0, tune.wav
            // gives npos. The iterator also visits subfolders, so their names must pass as well.
            EXPECT_EQ(entry.path().filename().string().rfind("mark-", 0), 0u) << entry.path();
        }
    }
    std::filesystem::remove_all(dir);
}

TEST(HeadlessRun, StartLoadsNoLibraryItOpensOnFirstUse) {
    // The loader's own trace shows every library the process loads.
    const std::string dir = testsupport::MakeTempDir("laneloop-e2e");
    // Runs a single frame with the glibc loader's trace switched on and returns everything
    // printed. It checks with EXPECT because ASSERT cannot be used in a function that returns a
    // value.
    const auto loaded = [&](const std::vector<std::string>& extra) {
        std::vector<std::string> args{"--headless", "--frames", "1", "--data-dir", dir};
        args.insert(args.end(), extra.begin(), extra.end());
        const auto r = RunProgram(GamePath(), args, {"LD_DEBUG=files"});
        EXPECT_EQ(r.exitCode, 0) << r.output;
        return r.output;
    };
    const std::string start = loaded({});
    // The names stop before the version, so libSDL2_image also matches libSDL2_image-2.0.so.0.
    for (const char* library : {"libcurl.so", "libSDL2_image", "libSDL2_mixer"}) {
        EXPECT_EQ(start.find(library), std::string::npos) << library << " loaded at start";
    }
    // A screenshot needs PNG writing: then, and only then, SDL2_image comes in.
    const std::string shot = loaded({"--screenshot", dir + "/shot.png"});
    // This also proves that the trace can show the library at all, which gives the absence above
    // its meaning.
    EXPECT_NE(shot.find("libSDL2_image"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(dir + "/shot.png"));
    std::filesystem::remove_all(dir);
}

TEST(HeadlessRun, SizeOptionSetsTheFrame) {
    const std::string dir = testsupport::MakeTempDir("laneloop-e2e");
    const std::string png = dir + "/wide.png";
    // Wider than high, unlike the default, so swapped sides or an ignored option would show.
    const auto r = RunProgram(GamePath(), {"--headless", "--size", "640x360", "--frames", "2", "--data-dir", dir,
                                           "--screenshot", png});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    SDL_Surface* s = IMG_Load(png.c_str());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 640);
    EXPECT_EQ(s->h, 360);
    SDL_FreeSurface(s);
    std::filesystem::remove_all(dir);
}

TEST(HeadlessRun, ARefusedServiceAddressWarnsAndTheGameStillRuns) {
    const std::string dir = testsupport::MakeTempDir("laneloop-e2e");
    const auto r = RunProgram(GamePath(), {"--headless", "--frames", "2", "--data-dir", dir},
                              {"LANELOOP_ANALYTICS_URL=http://10.0.0.1/events"});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("LANELOOP_ANALYTICS_URL must be an https:// address"), std::string::npos) << r.output;
    // Searches the whole output, so no other line may repeat the address either.
    EXPECT_EQ(r.output.find("10.0.0.1"), std::string::npos) << "the value is not echoed";
    std::filesystem::remove_all(dir);
}

TEST(HeadlessRun, BadCommandLinesExitWithTwoAndSayWhy) {
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    // Some values are malformed, such as 100 without an x, others are well formed but out of
    // range: 10 is below 30 for --fps, and 10x10 is below 16 pixels. The lists of scenes,
    // languages and tracks are matched as text, so a name inserted among them breaks a case, while
    // one added at the end does not.
    const std::vector<Case> cases = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--frames", "zero"}, "bad value 'zero' for --frames"},
        {{"--frames", "-3"}, "bad value"},
        {{"--size", "100"}, "bad value '100' for --size"},
        {{"--dt", "nan"}, "bad value"},
        {{"--frames"}, "needs a value"},
        {{"--headless", "--scene", "Nowhere"}, "unknown scene 'Nowhere'; scenes: Splash Loader MainMenu Game"},
        {{"--fps", "10"}, "bad value '10' for --fps: a whole number from 30 to 240"},
        {{"--size", "10x10"}, "WIDTHxHEIGHT, each from 16 to 8192 pixels"},
        {{"--headless", "--lang", "xx"}, "unknown language 'xx'; languages: de en"},
        {{"--headless", "--track", "moon"}, "unknown track 'moon'; tracks: ribbon pretzel"},
    };
    // Never the player's own data folder (a running game there holds it).
    const std::string dir = testsupport::MakeTempDir("laneloop-e2e");
    for (const auto& c : cases) {
        const auto r = RunProgram(GamePath(), c.args, {"LANELOOP_DATA_DIR=" + dir});
        // The label takes the first argument, so a case needs at least one.
        EXPECT_EQ(r.exitCode, 2) << c.args[0];
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
    }
    std::filesystem::remove_all(dir);
}

TEST(HeadlessRun, HelpListsEveryOption) {
    const auto r = RunProgram(GamePath(), {"--help"});
    EXPECT_EQ(r.exitCode, 0);
    // Kept by hand: a new option is checked only once it is added here.
    for (const char* opt : {"--headless", "--size", "--frames", "--dt", "--seed", "--data-dir", "--screenshot", "--no-tutorial"}) {
        EXPECT_NE(r.output.find(opt), std::string::npos) << opt;
    }
    // What a newcomer can name: the tracks, the scenes, the languages and where scripts are described.
    for (const char* offered : {"Tracks:    ribbon pretzel", "practice-fork", "Scenes:    Splash", "showcase",
                                "Languages: de en", "docs/script.md"}) {
        EXPECT_NE(r.output.find(offered), std::string::npos) << offered << "\n" << r.output;
    }
}

}  // namespace
