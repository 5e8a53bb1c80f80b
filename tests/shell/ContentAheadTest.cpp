// The content the first menu needs, read a piece a frame while the splash shows:
// handed over once, the same as reading it in place, and never from a
// content folder other than the one in use.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Paths.h"
#include "game/progress/Catalogue.h"
#include "game/scenes/ContentAhead.h"
#include "tests/support/DataDirFixture.h"

namespace {

using game::ContentAhead;

std::vector<std::string> Ids(const game::CheckedTracks& tracks) {
    std::vector<std::string> ids;
    for (const auto& t : tracks.accepted) ids.push_back(t.id);
    return ids;
}

class ContentAheadTest : public testsupport::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        engine::Paths::SetContentDir(LANELOOP_TEST_CONTENT_DIR);
        ContentAhead::ResetForTests();
        game::Catalogue::SetCurrent(nullptr);
    }
    void TearDown() override {
        ContentAhead::ResetForTests();
        game::Catalogue::SetCurrent(nullptr);
        engine::Paths::SetContentDir(LANELOOP_TEST_CONTENT_DIR);
        GameTest::TearDown();
    }
};

TEST_F(ContentAheadTest, HandsOverOnceWhatReadingInPlaceReads) {
    EXPECT_FALSE(ContentAhead::Take().has_value()) << "nothing started";
    ContentAhead::Start();
    ContentAhead::Start();  // once per run
    // A few pieces read as frames go by, the rest when taken.
    EXPECT_TRUE(ContentAhead::Step());
    EXPECT_TRUE(ContentAhead::Step());
    const auto ahead = ContentAhead::Take();
    ASSERT_TRUE(ahead.has_value());
    const game::CheckedTracks inPlace = game::CheckTrackFiles(engine::Paths::ContentDir() / "tracks");
    EXPECT_EQ(Ids(*ahead), Ids(inPlace));
    EXPECT_FALSE(ahead->accepted.empty());
    EXPECT_EQ(ahead->errors, inPlace.errors);
    EXPECT_FALSE(game::Catalogue::Current().standardTracks.empty()) << "the catalogue read ahead is served";
    EXPECT_FALSE(ContentAhead::Take().has_value()) << "handed over once";
    EXPECT_FALSE(ContentAhead::Step()) << "nothing is read after";
}

TEST_F(ContentAheadTest, EveryPieceIsReadOnceThenNothingIsLeft) {
    ContentAhead::Start();
    std::vector<std::string> errors;
    const std::size_t files = game::TrackFiles(engine::Paths::ContentDir() / "tracks", errors).size();
    std::size_t steps = 0;
    while (ContentAhead::Step() && steps < 100) ++steps;
    EXPECT_EQ(steps, files + 1) << "a track file a step, then the catalogue";
    const auto ahead = ContentAhead::Take();
    ASSERT_TRUE(ahead.has_value());
    EXPECT_TRUE(ahead->errors.empty());
    EXPECT_EQ(ahead->accepted.size(), files) << "the shipped tracks are all good";
}

TEST_F(ContentAheadTest, AContentFolderChangedSinceIsReadAgainInPlace) {
    ContentAhead::Start();
    const std::filesystem::path elsewhere = std::filesystem::path(dataDir) / "content";
    std::filesystem::create_directories(elsewhere);
    engine::Paths::SetContentDir(elsewhere);
    EXPECT_FALSE(ContentAhead::Take().has_value());
    // The catalogue of the folder read ahead was not taken either: this folder has none.
    EXPECT_TRUE(game::Catalogue::Current().standardTracks.empty());
}

}  // namespace
