// The cloud payload: its document, and what a merge changes in the local progress.
#include <gtest/gtest.h>

#include "CloudSaveFixture.h"
#include "game/cloud/CloudSaveMerge.h"
#include "game/persistence/Serializer.h"
#include "tests/support/DataDirFixture.h"

namespace {

using game::CloudSaveData;
using game::DataManager;
using game::PreferencesManager;

// Tests the payload and the merge directly on the local store, with no service or save manager.
// The key and the catalogue are global, so each test sets them and TearDown takes them back in
// reverse order.
class CloudSaveMergeTest : public testsupport::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        game::Crypto::SetAesSecretKey(std::string(cloudtest::TestKey));
        game::Catalogue::SetCurrent(cloudtest::SmallCatalogue());
    }
    void TearDown() override {
        game::Catalogue::SetCurrent(nullptr);
        game::Crypto::SetAesSecretKey(std::nullopt);
        GameTest::TearDown();
    }
    static const game::Catalogue& Cat() { return game::Catalogue::Current(); }
};

TEST_F(CloudSaveMergeTest, ThePayloadIsTheRecordsDocumentAndTheSameDataGivesTheSameBytes) {
    CloudSaveData data;
    data.Coins = 1500;
    data.Premium = true;
    data.Tracks = std::vector<CloudSaveData::Track>{{"ribbon", 12, 4}};
    data.Cars = std::vector<CloudSaveData::Car>{{"pebble", false}, {"mule", true}};
    const std::string xml = game::Serializer::ToXml(data);
    for (const char* part : {"<CloudSaveData", "<Coins>1500</Coins>", "<Premium>true</Premium>",
                             "<Tracks>", "<Track>", "<Id>ribbon</Id>", "<Score>12</Score>", "<Games>4</Games>",
                             "<Cars>", "<Car>", "<Favourite>false</Favourite>", "<Favourite>true</Favourite>"}) {
        EXPECT_NE(xml.find(part), std::string::npos) << part << "\n" << xml;
    }
    // find() gives the first position of each tag, so these three comparisons fix the order of the
    // elements in the document.
    EXPECT_LT(xml.find("<Coins>"), xml.find("<Premium>"));
    EXPECT_LT(xml.find("<Premium>"), xml.find("<Tracks>"));
    EXPECT_LT(xml.find("<Tracks>"), xml.find("<Cars>"));
    // Encodes the same object twice: anything that varies from run to run in the bytes would make
    // equal progress look different.
    EXPECT_EQ(data.ToBytes(), data.ToBytes());
    const auto back = CloudSaveData::FromBytes(data.ToBytes());
    ASSERT_TRUE(back.Data) << back.Error;
    EXPECT_EQ(*back.Data, data);
    // Unreadable bytes and an absent payload both end without Data instead of throwing, so a
    // caller has to check Data before using it.
    EXPECT_FALSE(CloudSaveData::FromBytes(game::Bytes{1, 2, 3}).Data);
    EXPECT_FALSE(CloudSaveData::FromBytes(std::nullopt).Data);
}

// Only fork and comet are bought. ribbon and pebble appear because they are free, pretzel and mule
// are left out because they cost coins and are not owned, and practice-eight is left out although
// it was added.
TEST_F(CloudSaveMergeTest, TheLocalPayloadListsUnlockedOrFreeStandardTracksAndOwnedOrFreeCarsInCatalogueOrder) {
    DataManager::SetCoins(321);
    DataManager::AddTrack("fork");
    DataManager::SetTrackScore("fork", 9);
    DataManager::AddTrack("practice-eight");
    DataManager::AddCar("comet");
    PreferencesManager::SetCarFavourite("comet", true);
    const CloudSaveData data = game::cloud_merge::FromLocalState(Cat());
    EXPECT_EQ(data.Coins, 321);
    ASSERT_TRUE(data.Tracks && data.Cars);
    std::vector<std::string> tracks, cars;
    for (const auto& t : *data.Tracks) tracks.push_back(*t.Id);
    for (const auto& c : *data.Cars) cars.push_back(*c.Id + (c.Favourite ? "*" : ""));
    EXPECT_EQ(tracks, (std::vector<std::string>{"ribbon", "fork"}));
    EXPECT_EQ(cars, (std::vector<std::string>{"pebble", "comet*"}));
    // Index 1 is fork, since the list follows the catalogue and not the order in which tracks were
    // added.
    EXPECT_EQ((*data.Tracks)[1].Score, 9);
}

struct MergeCase {
    const char* name;
    CloudSaveData cloud;
    std::int32_t coins;
    std::vector<std::string> tracks;  // standard tracks in the state afterwards
    std::vector<std::string> cars;    // cars in the state afterwards, favourites marked '*'
    // Stay at 0 in the rows where pretzel is not owned afterwards, as a missing track reports 0
    // for both.
    std::int32_t pretzelScore = 0, pretzelGames = 0;
};

// An absent list and an empty one are different arguments here; the row without lists passes
// std::nullopt for both. Premium is left unset.
CloudSaveData Cloud(std::int32_t coins, std::optional<std::vector<CloudSaveData::Track>> tracks,
                    std::optional<std::vector<CloudSaveData::Car>> cars) {
    CloudSaveData d;
    d.Coins = coins;
    d.Tracks = std::move(tracks);
    d.Cars = std::move(cars);
    return d;
}

class Merge : public CloudSaveMergeTest, public ::testing::WithParamInterface<MergeCase> {};

// Locally: pretzel and fork owned, mule owned and favourite, a practice track played.
TEST_P(Merge, TheCloudVersionWinsWithinTheCatalogue) {
    const auto& c = GetParam();
    DataManager::SetInstallationId("LOCAL12345");
    DataManager::AddTrack("pretzel");
    DataManager::AddTrack("fork");
    DataManager::AddTrack("practice-eight");
    DataManager::SetTrackScore("practice-eight", 5);
    DataManager::AddCar("mule");
    PreferencesManager::SetCarFavourite("mule", true);
    // The merge goes through the cars of the catalogue, so a favourite with an unknown id must
    // come out unchanged.
    PreferencesManager::SetCarFavourite("ghost", true);  // not in the catalogue: left alone

    game::cloud_merge::IntoLocalState(c.cloud, Cat());

    EXPECT_EQ(DataManager::Coins(), c.coins);
    std::vector<std::string> tracks, cars;
    // Walks the catalogue, so the result has a fixed order and can be compared with the expected
    // list directly.
    for (const auto& t : Cat().standardTracks) {
        if (DataManager::TrackExists(t.id)) tracks.push_back(t.id);
    }
    for (const auto& car : Cat().cars) {
        // A car the merge took away must lose its favourite mark too, or the mark would return
        // with the car when it is bought again.
        if (DataManager::CarExists(car.id)) cars.push_back(car.id + (PreferencesManager::IsCarFavourite(car.id) ? "*" : ""));
        else EXPECT_FALSE(PreferencesManager::IsCarFavourite(car.id)) << car.id;
    }
    EXPECT_EQ(tracks, c.tracks);
    EXPECT_EQ(cars, c.cars);
    EXPECT_EQ(DataManager::GetTrackScore("pretzel"), c.pretzelScore);
    EXPECT_EQ(DataManager::GetTrackGames("pretzel"), c.pretzelGames);
    // Never touched by a merge.
    EXPECT_EQ(DataManager::InstallationId(), "LOCAL12345");
    EXPECT_EQ(DataManager::GetTrackScore("practice-eight"), 5);
    EXPECT_TRUE(PreferencesManager::IsCarFavourite("ghost"));
    // The merge changes the state in memory only; saving it is left to the caller.
    EXPECT_TRUE(DataManager::HasUnsavedChanges());
}

// In the first row fork and mule go because the cloud does not list them. Without lists even the
// free ribbon and pebble are absent from the state. In the third row moon and rocket are unknown,
// and the first entry decides: pretzel gets 8 and 2, not 80 and 20, and mule is no favourite. In
// the last row -500 coins, a score of -3 and -1 games all become 0, while pretzel itself stays
// owned.
INSTANTIATE_TEST_SUITE_P(
    Cases, Merge,
    ::testing::Values(
        MergeCase{"TakesTracksCarsAndFavourites",
                  Cloud(900, std::vector<CloudSaveData::Track>{{"ribbon", 3, 1}, {"pretzel", 40, 7}},
                        std::vector<CloudSaveData::Car>{{"pebble", true}, {"comet", false}}),
                  900, {"ribbon", "pretzel"}, {"pebble*", "comet"}, 40, 7},
        MergeCase{"NoListsRemoveEveryStandardTrackAndCar", Cloud(50, std::nullopt, std::nullopt), 50, {}, {}},
        MergeCase{"UnknownIdsAreSkippedAndTheFirstEntryOfAnIdCounts",
                  Cloud(10, std::vector<CloudSaveData::Track>{{"moon", 99, 9}, {"pretzel", 8, 2}, {"pretzel", 80, 20}},
                        std::vector<CloudSaveData::Car>{{"rocket", true}, {"mule", false}, {"mule", true}}),
                  10, {"pretzel"}, {"mule"}, 8, 2},
        // Out of range: held at 0, and the entry still counts (owned stays owned).
        MergeCase{"NegativeValuesAreClampedWithoutRemovingAnything",
                  Cloud(-500, std::vector<CloudSaveData::Track>{{"pretzel", -3, -1}, {"fork", 0, 0}},
                        std::vector<CloudSaveData::Car>{{"mule", true}}),
                  0, {"pretzel", "fork"}, {"mule*"}, 0, 0}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
