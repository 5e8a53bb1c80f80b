/*
 * Runs the content check, and then the game itself, against intact, damaged and absent content
 * folders. The fixture copies the content into a temporary folder for each test, so a case can
 * delete or overwrite files without touching the source tree. Most tests call CheckContent
 * directly and read its truth value, its problem list and its catalogue pointer. The last one
 * starts the game as a separate process and judges it by exit code and output.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "app/ContentCheck.h"
#include "tests/support/Process.h"

namespace {

namespace fs = std::filesystem;

// A private copy of the shipped content that a case may damage.
class ContentCopy : public ::testing::Test {
protected:
    void SetUp() override {
        // An empty result means no folder was made. Going on would turn dir_ into the relative
        // path "content" and copy into the working directory.
        root_ = testsupport::MakeTempDir("laneloop-content");
        ASSERT_FALSE(root_.empty());
        dir_ = fs::path(root_) / "content";
        fs::copy(LANELOOP_TEST_CONTENT_DIR, dir_, fs::copy_options::recursive);
    }
    void TearDown() override { fs::remove_all(root_); }

    // Replaces the whole file. The stream closes on return, so the new text is on disk before a
    // check reads it.
    static void Write(const fs::path& file, const std::string& text) {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << text;
    }

    // Holds more than the content: the damaged copies and the game's data folder are made beside
    // it, so removing this one folder clears them all.
    std::string root_;
    fs::path dir_;
};

TEST_F(ContentCopy, TheShippedContentPassesAndServesItsCatalogue) {
    const app::ContentCheck check = app::CheckContent(dir_);
    EXPECT_TRUE(check) << (check.problems.empty() ? "" : check.problems.front());
    ASSERT_NE(check.catalogue, nullptr);
    EXPECT_FALSE(check.catalogue->standardTracks.empty());
    EXPECT_FALSE(check.catalogue->cars.empty());
}

TEST_F(ContentCopy, EachMissingOrDamagedPartIsNamed) {
    // One kind of damage per case. The text in says must occur in at least one reported problem,
    // not necessarily the first.
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> damage;
        const char* says;
    };
    const std::vector<Case> cases = {
        {"no fonts", [](const fs::path& d) { fs::remove_all(d / "fonts"); }, "font missing"},
        {"truncated font", [](const fs::path& d) { Write(d / "fonts" / "DejaVuSans-Bold.ttf", "not a font"); },
         "font unreadable"},
        {"no tracks", [](const fs::path& d) { fs::remove_all(d / "tracks"); }, "catalogue refused"},
        {"broken catalogue", [](const fs::path& d) { Write(d / "catalogue.json", "{ \"standardTracks\": [ "); },
         "catalogue refused"},
        {"no catalogue", [](const fs::path& d) { fs::remove(d / "catalogue.json"); }, "catalogue refused"},
        {"no English texts", [](const fs::path& d) { fs::remove(d / "strings" / "en.json"); }, "texts missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path copy = fs::path(root_) / "damaged";
        // The previous case's copy has to go first: its damage would carry over, and a plain
        // recursive copy fails on files that already exist.
        fs::remove_all(copy);
        fs::copy(dir_, copy, fs::copy_options::recursive);
        c.damage(copy);
        const app::ContentCheck check = app::CheckContent(copy);
        ASSERT_FALSE(check);
        // The expected text also decides the catalogue: it must be null exactly when the catalogue
        // is refused. Without fonts it is still served; without tracks it is not.
        EXPECT_EQ(check.catalogue == nullptr, std::string(c.says) == "catalogue refused");
        bool named = false;
        for (const auto& p : check.problems) named = named || p.find(c.says) != std::string::npos;
        EXPECT_TRUE(named) << check.problems.front();
    }
}

TEST_F(ContentCopy, AMissingFolderIsOneProblemNotAList) {
    const app::ContentCheck check = app::CheckContent(fs::path(root_) / "nowhere");
    // Exactly one, so an absent folder is not also reported as missing fonts, texts and catalogue.
    ASSERT_EQ(check.problems.size(), 1u);
    EXPECT_NE(check.problems[0].find("content folder not found"), std::string::npos);
}

// The game itself: damaged content is a clear message and a failing exit, never an empty race.
TEST_F(ContentCopy, TheGameRefusesToStartOnDamagedContent) {
    fs::remove_all(dir_ / "tracks");
    const std::string data = root_ + "/data";
    // The content folder is passed through the environment. The data folder lies under root_, so
    // the run keeps its files apart from a player's and TearDown removes them.
    const auto r = testsupport::RunProgram(testsupport::GamePath(), {"--headless", "--frames", "5", "--data-dir", data},
                                           {"LANELOOP_CONTENT_DIR=" + dir_.string()});
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("is missing or damaged"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("LANELOOP_CONTENT_DIR"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("race:"), std::string::npos) << r.output;
}

}  // namespace
