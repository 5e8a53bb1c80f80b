// Reading the catalogue file: the shipped one, and bad ones refused with a
// message that says where.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "CatalogFixture.h"
#include "game/data/CarData.h"
#include "game/data/TrackLoader.h"
#include "game/progress/Catalogue.h"

namespace {

using game::Catalogue;
using Json = nlohmann::json;

const std::filesystem::path kContent(LANELOOP_TEST_CONTENT_DIR);

// Takes tracks and cars alike, as both have an id. The order is kept, so comparing the result also
// checks catalogue order.
std::vector<std::string> Ids(const auto& items) {
    std::vector<std::string> ids;
    for (const auto& item : items) ids.push_back(item.id);
    return ids;
}

TEST(ShippedCatalogue, LoadsEveryTrackAndCarWithoutWarnings) {
    const Catalogue::LoadResult loaded = Catalogue::Load(kContent);
    // Stops here on a failed load, because the lines below dereference the catalogue.
    ASSERT_TRUE(loaded) << loaded.error;
    // Each warning is a failure of its own and does not end the test, so one run reports them all.
    for (const auto& w : loaded.warnings) ADD_FAILURE() << w;
    const Catalogue& c = *loaded.catalogue;
    EXPECT_EQ(Ids(c.standardTracks), (std::vector<std::string>{"ribbon", "pretzel", "fork", "chain", "looper",
                                                               "cloverleaf", "star", "tangle"}));
    EXPECT_EQ(Ids(c.practiceTracks), (std::vector<std::string>{"practice-eight", "practice-fork"}));
    EXPECT_EQ(Ids(c.cars), (std::vector<std::string>{"pebble", "tide", "mule", "comet", "ranger", "cab", "dune", "siren",
                                                    "bolt"}));
    for (const auto* list : {&c.standardTracks, &c.practiceTracks}) {
        for (const auto& t : *list) {
            // The next line reads through data, so a track without it must end the test.
            ASSERT_TRUE(t.data) << t.id;
            EXPECT_EQ(t.lapsForMaxStars, t.data->lapsForMaxStars) << t.id;
            EXPECT_EQ(t.prefab.name, game::TrackTemplateName(t.id)) << "the name the race registers";
            EXPECT_TRUE(std::filesystem::exists(t.prefab.file)) << t.prefab.file;
            EXPECT_TRUE(t.image && t.thumbnail) << t.id;
        }
    }
    for (const auto& car : c.cars) {
        EXPECT_EQ(car.prefab.name, game::CarTemplateName(car.id));
        EXPECT_TRUE(car.image) << car.id;
    }
}

// The next goal is the first item coins do not reach: with prices rising in
// catalogue order that is always the cheapest one still to buy.
TEST(ShippedCatalogue, PricesRiseInCatalogueOrderAndSomeAreFree) {
    const Catalogue::LoadResult loaded = Catalogue::Load(kContent);
    ASSERT_TRUE(loaded) << loaded.error;
    // Neighbours may cost the same: 0, 0, 300 passes, while 0, 300, 200 fails at the third item
    // and names it. The lambda is generic because tracks and cars are different types.
    auto check = [](const auto& items, const char* what) {
        int free = 0;
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (items[i].price == 0) ++free;
            if (i > 0) {
                EXPECT_LE(items[i - 1].price, items[i].price) << what << " " << items[i].id;
            }
        }
        EXPECT_GE(free, 1) << what;
        // Something must be left to buy: three free items out of three would fail here, as 3 is
        // not below 3.
        EXPECT_LT(free, static_cast<int>(items.size())) << what;
    };
    check(loaded.catalogue->standardTracks, "tracks");
    check(loaded.catalogue->cars, "cars");
    for (const auto& t : loaded.catalogue->practiceTracks) EXPECT_EQ(t.price, 0) << t.id;
}

// A content folder of our own: copies of the shipped track and car files and
// a catalogue written by each case.
class CatalogueFile : public ::testing::Test {
protected:
    // The copies let a case write its own catalogue without touching the shipped folder. Without
    // options, copy takes the files directly inside a folder but not the contents of its
    // subfolders.
    void SetUp() override {
        dir_ = testing_catalog::MakeTempDir();
        std::filesystem::copy(kContent / "tracks", dir_ / "tracks");
        std::filesystem::copy(kContent / "cars", dir_ / "cars");
        // A valid catalogue whose names and prices agree with the copied item files, so each case
        // can break one thing and know the cause. Json::array is spelled out because a braced list
        // of one element could otherwise be taken for the element itself.
        base_ = {{"format", 1},
                 {"standardTracks", Json::array({Item("ribbon", "Ribbon", 0), Item("pretzel", "Pretzel", 1400)})},
                 {"practiceTracks", Json::array({Item("practice-eight", "Practice Eight", 0)})},
                 {"cars", Json::array({Item("pebble", "Pebble", 0), Item("mule", "Mule", 900)})}};
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    static Json Item(const char* id, const char* name, int price) { return {{"id", id}, {"name", name}, {"price", price}}; }
    Catalogue::LoadResult LoadText(const std::string& text) {
        // The stream is a temporary, destroyed at the end of this statement. That flushes and
        // closes the file before Load opens it, and each call overwrites the text of the one
        // before.
        std::ofstream(dir_ / Catalogue::FileName) << text;
        return Catalogue::Load(dir_);
    }

    std::filesystem::path dir_;
    Json base_;
};

// Shows that the unchanged base is accepted without warnings; the refusals in the next test then
// come from the change made and not from the base.
TEST_F(CatalogueFile, SmallCatalogueLoads) {
    const auto loaded = LoadText(base_.dump());
    ASSERT_TRUE(loaded) << loaded.error;
    EXPECT_EQ(Ids(loaded.catalogue->standardTracks), (std::vector<std::string>{"ribbon", "pretzel"}));
    EXPECT_EQ(loaded.catalogue->standardTracks[1].price, 1400);
    EXPECT_TRUE(loaded.warnings.empty());
}

TEST_F(CatalogueFile, BadCataloguesAreRefusedSayingWhere) {
    struct Case {
        const char* what;
        // Edits a copy of the base catalogue in place.
        std::function<void(Json&)> change;
        const char* message;  // part of the error
    };
    // Index 1 is the second item of a list, so cars[1] is the mule. The ids "fork" and
    // "practice-fork" have files in the copied folder, so those two cases fail on the kind of
    // track and not on a missing file. "ribbon" under practiceTracks repeats an id from the other
    // list, which shows that duplicates are looked for across both track lists. Raising the pebble
    // to 50 leaves no free car, as the mule costs 900.
    const Case cases[] = {
        {"unknown format", [](Json& j) { j["format"] = 2; }, "format: format 2 is not known"},
        {"unknown field", [](Json& j) { j["bonus"] = 1; }, "bonus"},
        {"missing cars", [](Json& j) { j.erase("cars"); }, "cars"},
        {"empty track list", [](Json& j) { j["standardTracks"] = Json::array(); }, "standardTracks: must list at least one item"},
        {"negative price", [](Json& j) { j["cars"][1]["price"] = -5; }, "cars[1].price"},
        {"price not a number", [](Json& j) { j["cars"][1]["price"] = "300"; }, "cars[1].price"},
        {"missing price", [](Json& j) { j["cars"][1].erase("price"); }, "cars[1].price"},
        {"empty name", [](Json& j) { j["standardTracks"][1]["name"] = ""; }, "standardTracks[1].name: must not be empty"},
        {"id with a path in it", [](Json& j) { j["cars"][1]["id"] = "../mule"; }, "cars[1].id"},
        {"unknown item field", [](Json& j) { j["cars"][0]["colour"] = "red"; }, "cars[0]"},
        {"track listed twice", [](Json& j) { j["practiceTracks"][0]["id"] = "ribbon"; }, "practiceTracks[0].id: \"ribbon\" is listed twice"},
        {"car listed twice", [](Json& j) { j["cars"][1]["id"] = "pebble"; }, "cars[1].id: \"pebble\" is listed twice"},
        {"no such track file", [](Json& j) { j["standardTracks"][1]["id"] = "nowhere"; }, "standardTracks[1]: track \"nowhere\" cannot be used"},
        {"no such car file", [](Json& j) { j["cars"][1]["id"] = "hover"; }, "cars[1]: car \"hover\" cannot be used"},
        {"practice track as standard", [](Json& j) { j["standardTracks"][1]["id"] = "practice-fork"; }, "is a practice track"},
        {"standard track as practice", [](Json& j) { j["practiceTracks"][0]["id"] = "fork"; }, "is a standard track"},
        {"no free standard track", [](Json& j) { j["standardTracks"][0]["price"] = 50; }, "standardTracks: at least one standard track must be free"},
        {"no free car", [](Json& j) { j["cars"][0]["price"] = 50; }, "cars: at least one car must be free"},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so that changes do not pile up.
        Json j = base_;
        c.change(j);
        const auto loaded = LoadText(j.dump());
        EXPECT_FALSE(loaded) << c.what;
        EXPECT_NE(loaded.error.find(c.message), std::string::npos) << c.what << ": " << loaded.error;
        // rfind with position 0 can match only at the very start, so this asks that the error
        // begin with the full path of the catalogue file.
        EXPECT_EQ(loaded.error.rfind((dir_ / Catalogue::FileName).string(), 0), 0u) << c.what << ": " << loaded.error;
    }
}

TEST_F(CatalogueFile, BrokenJsonSaysWhereItBreaks) {
    const auto loaded = LoadText("{\n  \"format\": 1,\n  \"cars\": [\n");
    EXPECT_FALSE(loaded);
    EXPECT_NE(loaded.error.find("line 4"), std::string::npos) << loaded.error;
    EXPECT_NE(loaded.error.find("not valid JSON"), std::string::npos) << loaded.error;
}

// A number beyond a double is refused by the JSON reader itself, without a
// place; every content reader must turn that into a refusal, not a crash.
TEST_F(CatalogueFile, ContentReadersRefuseANumberBeyondADouble) {
    // The largest double is about 1.8e308, so 1e400 is well-formed JSON that cannot be stored. The
    // library throws out_of_range for it, not parse_error, so a reader that caught only
    // parse_error would let it escape.
    const std::string text = "{\"format\": 1, \"price\": 1e400}";
    // The same text serves three readers although it lacks their other fields: parsing fails
    // before any field can be looked at.
    const std::vector<std::pair<const char*, std::string>> refusals{
        {"catalogue", LoadText(text).error},
        {"track", game::ParseTrack(text, "t.json").error},
        {"car", game::ParseCar(text, "c.json").error},
    };
    for (const auto& [reader, error] : refusals) {
        EXPECT_NE(error.find("not valid JSON: number overflow"), std::string::npos) << reader << ": " << error;
    }
}

TEST_F(CatalogueFile, MissingFileIsRefused) {
    // SetUp copies the tracks and cars but writes no catalogue, so only that file is absent.
    const auto loaded = Catalogue::Load(dir_);
    EXPECT_FALSE(loaded);
    EXPECT_NE(loaded.error.find("cannot be read"), std::string::npos) << loaded.error;
}

TEST_F(CatalogueFile, NameOrPriceDifferentFromTheItemFileIsAWarning) {
    Json j = base_;
    // The copied mule file says 900 and the ribbon file says "Ribbon"; both edits still make a
    // valid catalogue.
    j["cars"][1]["price"] = 350;
    j["standardTracks"][0]["name"] = "The Ribbon";
    const auto loaded = LoadText(j.dump());
    ASSERT_TRUE(loaded) << loaded.error;
    // Must stop on another count, because the two lines below index the list. Warnings come with
    // tracks before cars, not in the order of the edits above.
    ASSERT_EQ(loaded.warnings.size(), 2u);
    EXPECT_NE(loaded.warnings[0].find("standardTracks[0].name"), std::string::npos) << loaded.warnings[0];
    EXPECT_NE(loaded.warnings[1].find("cars[1].price: 350 differs from 900"), std::string::npos) << loaded.warnings[1];
    // The catalogue's own values count.
    EXPECT_EQ(loaded.catalogue->cars[1].price, 350);
    EXPECT_EQ(loaded.catalogue->standardTracks[0].name, "The Ribbon");
}

// A refused catalogue must not stop the game: it is logged and served empty.
TEST_F(CatalogueFile, RefusedShippedCatalogueIsServedEmpty) {
    // Valid JSON with none of the required fields, so the load is refused for its content and not
    // its syntax.
    std::ofstream(dir_ / Catalogue::FileName) << "{}";
    std::vector<std::string> log;
    // The sink refers to the local log, so it has to be removed before this function returns.
    game::Dev::SetSinkForTests([&log](engine::LogLevel, std::string_view text) { log.emplace_back(text); });
    engine::Paths::SetContentDir(dir_);
    // Drops any catalogue already held, so that Current has to load from the folder set just
    // above.
    Catalogue::SetCurrent(nullptr);
    const Catalogue& current = Catalogue::Current();
    EXPECT_TRUE(current.standardTracks.empty());
    EXPECT_TRUE(current.cars.empty());
    // Exactly one line: the refusal is reported once, and log[0] is then there to read.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].rfind("Catalogue: ", 0), 0u) << log[0];
    engine::Paths::SetContentDir({});
    // The empty catalogue must not stay behind for later tests. The reference named current is not
    // used past this point.
    Catalogue::SetCurrent(nullptr);
    game::Dev::SetSinkForTests(nullptr);
}

}  // namespace
