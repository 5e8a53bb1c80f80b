/*
 * Checks how track JSON is turned into track data and how bad input is refused. One small valid
 * track is the base: it is read as it stands, then changed in one place per case and parsed again
 * from text. Errors are returned in the result, and they start with the source name and lead to
 * the offending element. The last test goes through real files, where the name of the file has to
 * match the id inside.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "game/data/TrackLoader.h"
#include "tests/data/TrackFixture.h"

namespace game {
namespace {

using Json = nlohmann::json;

TEST(TrackLoader, ReadsEveryField) {
    const TrackLoadResult r = ParseTrack(test::SmallTrackJson().dump(), "small.json");
    ASSERT_TRUE(r) << r.error;
    const TrackData& t = *r.track;
    EXPECT_EQ(t.id, "small");
    EXPECT_EQ(t.source, "small.json");
    EXPECT_FALSE(t.practice);
    // Lane names are resolved to positions in the lane list while loading: "a" is 0 and "b" is 1.
    // The successors and initial directions below are stored the same way.
    EXPECT_EQ(t.startPath, 0);
    EXPECT_EQ(t.maxCars, 3);
    EXPECT_EQ(t.pointsMultiplier, 1.0f);     // default
    EXPECT_EQ(t.lapsForMaxStars, 50.0f);     // default
    EXPECT_EQ(t.pathAccuracy, 50);           // default
    EXPECT_EQ(t.designRatio, 0.5625f);       // default
    EXPECT_EQ(t.look.roadWidth, 0.5f);
    ASSERT_EQ(t.lanes.size(), 2u);
    EXPECT_EQ(t.lanes[0].nextPath, (std::vector<int>{1}));
    EXPECT_EQ(t.lanes[1].nextPath, (std::vector<int>{0}));
    // A missing control point sits on its point.
    EXPECT_EQ(t.lanes[1].splines[0].points[0].preceding, (engine::Vec2{0, 2}));
    // The following control was given in the file and is kept, while the missing preceding one
    // fell back to the point.
    EXPECT_EQ(t.lanes[1].splines[0].points[0].following, (engine::Vec2{-1.1046f, 2}));
    ASSERT_EQ(t.checkpoints.size(), 1u);
    // The fixture leaves this flag out, and it then counts as false.
    EXPECT_FALSE(t.checkpoints[0].pointOnOtherSide);
    ASSERT_EQ(t.carConfig.size(), 2u);
    // The file says "b", which is lane 1; this is a lane index, not a position in the successor
    // list.
    EXPECT_EQ(t.carConfig[0].initialDirections, (std::vector<int>{1}));
    EXPECT_EQ(t.carConfig[1].releaseTime, 5.0f);
    ASSERT_EQ(t.practiceConfig.size(), 1u);
    // The key stays text here; turning it into a number is left to the practice lookup.
    EXPECT_EQ(t.practiceConfig[0].numberOfCars, "1");
}

TEST(TrackLoader, RefusesMalformedTracksNamingTheElement) {
    struct Case {
        const char* what;
        std::function<void(Json&)> change;
        const char* message;  // expected part of the error
    };
    // The changes cover missing and unknown fields, wrong types, values out of range and
    // references to lanes that do not exist. Paths count from 0 and add the lane's id in brackets,
    // as in lanes[1] ("b").splines, so a message can be matched to the file without counting.
    // Unknown fields are refused so that a typo such as loopstart does not pass unnoticed as a
    // default.
    const std::vector<Case> cases{
        {"unknown field", [](Json& j) { j["colour"] = "red"; }, "small.json: colour: unknown field"},
        {"typo in a lane", [](Json& j) { j["lanes"][0]["loopstart"] = true; }, "lanes[0].loopstart: unknown field"},
        {"no format", [](Json& j) { j.erase("format"); }, "format: missing"},
        {"newer format", [](Json& j) { j["format"] = 2; }, "format 2 is not known"},
        {"bad id", [](Json& j) { j["id"] = "a b"; }, "id: \"a b\" is not an id"},
        {"no name", [](Json& j) { j.erase("name"); }, "name: missing"},
        {"mode", [](Json& j) { j["mode"] = "arcade"; }, "mode: must be"},
        {"no cars", [](Json& j) { j["maxCars"] = 0; }, "maxCars: must be between 1 and 64"},
        {"half a car", [](Json& j) { j["maxCars"] = 2.5; }, "maxCars: expected a whole number"},
        {"text for number", [](Json& j) { j["pointsMultiplier"] = "2"; }, "pointsMultiplier: expected a number"},
        {"no lanes", [](Json& j) { j["lanes"] = Json::array(); }, "lanes: a track needs at least one lane"},
        {"lanes not a list", [](Json& j) { j["lanes"] = Json::object(); }, "lanes: expected an array"},
        {"duplicate lane", [](Json& j) { j["lanes"][1]["id"] = "a"; }, "lanes[1] (\"a\").id: a lane with this id comes earlier"},
        {"missing successor", [](Json& j) { j["lanes"][0]["nextPath"] = {"zzz"}; },
         "lanes[0] (\"a\").nextPath[0]: no lane \"zzz\""},
        {"successor twice", [](Json& j) { j["lanes"][0]["nextPath"] = {"b", "b"}; }, "nextPath[1]: lane \"b\" is listed twice"},
        {"successor by number", [](Json& j) { j["lanes"][0]["nextPath"] = {1}; }, "nextPath[0]: expected a lane id"},
        {"no start", [](Json& j) { j.erase("startPath"); }, "startPath: missing"},
        {"start elsewhere", [](Json& j) { j["startPath"] = "c"; }, "startPath: no lane \"c\""},
        {"no splines", [](Json& j) { j["lanes"][1]["splines"] = Json::array(); }, "lanes[1] (\"b\").splines: a lane needs"},
        {"one point", [](Json& j) { j["lanes"][0]["splines"][0]["points"] = Json::array({j["lanes"][0]["splines"][0]["points"][0]}); },
         "lanes[0] (\"a\").splines[0].points: a spline needs at least two points"},
        {"point shape", [](Json& j) { j["lanes"][0]["splines"][0]["points"][1]["position"] = {1, 2, 3}; },
         "splines[0].points[1].position: expected an [x, y] pair"},
        {"far away", [](Json& j) { j["lanes"][0]["splines"][0]["points"][0]["following"] = {1e9, 0}; },
         "points[0].following: coordinates must be finite"},
        {"lanes too long to sample",
         [](Json& j) {
             // The highest density used here, multiplied by a very long lane, is what breaks the
             // limit; neither value is refused by itself.
             j["pathAccuracy"] = 1000;
             // The lane now runs about 3000 units down and back, so 6000 units at 1000 points each
             // would be some 6 million points. The coordinate has to stay within the accepted
             // range, or the error would be about the point instead of the total.
             j["lanes"][0]["splines"][0]["points"][1]["position"] = {2, -3000};
         },
         "small.json: lanes: the lanes sample to "},
        {"flat checkpoint", [](Json& j) { j["checkpoints"][0]["size"] = {1, 0}; }, "checkpoints[0].size: width and height"},
        {"checkpoint flag", [](Json& j) { j["checkpoints"][0]["pointOnOtherSide"] = 1; },
         "checkpoints[0].pointOnOtherSide: expected true or false"},
        {"direction to nowhere", [](Json& j) { j["carConfig"][0]["initialDirections"] = {"q"}; },
         "carConfig[0].initialDirections[0]: no lane \"q\""},
        {"negative wait", [](Json& j) { j["carConfig"][1]["releaseTime"] = -1; }, "carConfig[1].releaseTime: must be between"},
        {"numeric key", [](Json& j) { j["practiceConfig"][0]["numberOfCars"] = 1; },
         "practiceConfig[0].numberOfCars: expected a text"},
        {"no threshold", [](Json& j) { j["practiceConfig"][0].erase("nextThreshold"); },
         "practiceConfig[0].nextThreshold: missing"},
        {"backdrop", [](Json& j) { j["look"]["backdrop"] = "moon"; }, "look.backdrop: \"moon\" is not one of"},
        {"top level list", [](Json& j) { j = Json::array(); }, "top level: expected an object"},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case keeps earlier changes from adding up and hiding which one was
        // refused.
        Json j = test::SmallTrackJson();
        c.change(j);
        const TrackLoadResult r = ParseTrack(j.dump(), "small.json");
        EXPECT_FALSE(r) << c.what;
        // A part of the message is enough, so the wording after it can change without breaking the
        // case.
        EXPECT_NE(r.error.find(c.message), std::string::npos) << c.what << ": " << r.error;
        // rfind with position 0 can match at the very start and nowhere else, which makes it a
        // starts-with check.
        EXPECT_EQ(r.error.rfind("small.json: ", 0), 0u) << c.what << ": " << r.error;
    }
}

TEST(TrackLoader, BrokenJsonSaysWhere) {
    const TrackLoadResult r = ParseTrack("{\n  \"format\": 1,\n  \"id\": \n}", "broken.json");
    EXPECT_FALSE(r);
    EXPECT_NE(r.error.find("broken.json: line 4"), std::string::npos) << r.error;
    // Empty text must also come back as a failed result and not as an exception.
    EXPECT_FALSE(ParseTrack("", "empty.json"));
}

TEST(TrackLoader, FileNameMustMatchTheId) {
    const auto dir = std::filesystem::temp_directory_path() / "laneloop_track_loader";
    std::filesystem::create_directories(dir);
    {
        // The temporary stream is destroyed at the end of the statement, which flushes and closes
        // the file before it is loaded below.
        std::ofstream(dir / "small.json") << test::SmallTrackJson().dump();
        // Same content under another name: the id inside is still "small", so the name is all that
        // can be refused.
        std::ofstream(dir / "other.json") << test::SmallTrackJson().dump();
    }
    EXPECT_TRUE(LoadTrackFile(dir / "small.json"));
    const TrackLoadResult other = LoadTrackFile(dir / "other.json");
    EXPECT_FALSE(other);
    EXPECT_NE(other.error.find("other.json: id: \"small\" differs from the file name"), std::string::npos) << other.error;
    const TrackLoadResult missing = LoadTrackFile(dir / "missing.json");
    // A file that is not there gives an ordinary error naming it, in the same form as the parse
    // errors.
    EXPECT_NE(missing.error.find("missing.json: cannot be read"), std::string::npos);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace game
