#include <gtest/gtest.h>

#include <functional>

#include "game/data/TrackLoader.h"
#include "game/data/TrackValidator.h"
#include "tests/data/TrackFixture.h"

namespace game {
namespace {

using Json = nlohmann::json;
using Severity = TrackIssue::Severity;

TrackData Load(const Json& j) {
    TrackLoadResult r = ParseTrack(j.dump(), "small.json");
    EXPECT_TRUE(r) << r.error;
    return r ? *r.track : TrackData{};
}

bool Has(const std::vector<TrackIssue>& issues, Severity severity, const std::string& element, const std::string& message) {
    for (const auto& i : issues) {
        if (i.severity == severity && i.element.find(element) != std::string::npos &&
            i.message.find(message) != std::string::npos) {
            return true;
        }
    }
    return false;
}

std::string Dump(const std::vector<TrackIssue>& issues) {
    std::string text;
    for (const auto& i : issues) text += i.element + ": " + i.message + "\n";
    return text;
}

Json Lane(const std::string& id, std::vector<std::string> next, Json a, Json b) {
    return {{"id", id}, {"nextPath", next}, {"splines", {{{"points", {{{"position", a}}, {{"position", b}}}}}}}};
}

TEST(TrackValidator, SmallTrackHasOnlyTheNoCrossingHint) {
    const auto issues = ValidateTrack(Load(test::SmallTrackJson()));
    EXPECT_FALSE(HasErrors(issues)) << Dump(issues);
    EXPECT_TRUE(Has(issues, Severity::Warning, "lanes", "no lanes cross")) << Dump(issues);
}

TEST(TrackValidator, Rules) {
    struct Case {
        const char* what;
        std::function<void(Json&)> change;
        Severity severity;
        const char* element;
        const char* message;
    };
    const std::vector<Case> cases{
        {"dead end", [](Json& j) { j["lanes"][1]["nextPath"] = Json::array(); }, Severity::Error, "lanes[1] (\"b\").nextPath",
         "dead end"},
        {"unreachable", [](Json& j) { j["lanes"].push_back(Lane("c", {"a"}, {3, 3}, {0, -2})); }, Severity::Error,
         "lanes[2] (\"c\")", "cannot be reached from the start lane"},
        {"loop that never comes back",
         [](Json& j) {
             j["lanes"][0]["nextPath"] = {"b", "c"};
             j["lanes"].push_back(Lane("c", {"d"}, {0, 2}, {-1, 3}));
             j["lanes"].push_back(Lane("d", {"d"}, {-1, 3}, {-1, 3.5}));
             j["lanes"][2]["loopStart"] = true;
         },
         Severity::Error, "lanes[2] (\"c\").loopStart", "never leads back to itself"},
        {"loop without a way round", [](Json& j) { j["lanes"][1]["loopStart"] = true; }, Severity::Warning,
         "lanes[1] (\"b\").loopStart", "no branch before the loop"},
        {"never back to the start",
         [](Json& j) {
             j["lanes"][0]["nextPath"] = {"b", "c"};
             // A teardrop above the top: it only ever leads back to itself.
             j["lanes"].push_back(Json::parse(R"({"id": "c", "nextPath": ["c"], "splines": [{"points": [
                 {"position": [0, 2], "following": [-1, 3.5]}, {"position": [0, 2], "preceding": [1, 3.5]}]}]})"));
         },
         Severity::Warning, "lanes[2] (\"c\")", "never come back to the start lane"},
        {"gap between lanes", [](Json& j) { j["lanes"][1]["splines"][0]["points"][0]["position"] = {-0.3, 2}; },
         Severity::Error, "lanes[0] (\"a\").nextPath", "cars would jump"},
        {"sharp turn",
         [](Json& j) { j["lanes"][1]["splines"][0]["points"][0]["following"] = {0, 1}; }, Severity::Warning,
         "lanes[0] (\"a\").nextPath", "turns sharply"},
        {"zero-length curve",
         [](Json& j) {
             auto& points = j["lanes"][0]["splines"][0]["points"];
             points.insert(points.begin(), Json{{"position", {0, -2}}});
         },
         Severity::Error, "lanes[0] (\"a\").curve 0", "no length"},
        {"checkpoint on the start", [](Json& j) { j["checkpoints"][0]["position"] = {0, -2}; }, Severity::Error,
         "checkpoints[0]", "lies at the start position"},
        {"checkpoint just by the start", [](Json& j) { j["checkpoints"][0]["position"] = {0, -1.6}; }, Severity::Error,
         "checkpoints[0]", "lies at the start position"},
        {"checkpoint off the road", [](Json& j) { j["checkpoints"][0]["position"] = {0, 0}; }, Severity::Warning,
         "checkpoints[0]", "can never score"},
        {"direction that jumps", [](Json& j) { j["carConfig"][0]["initialDirections"] = {"a"}; }, Severity::Error,
         "carConfig[0].initialDirections[0]", "does not follow \"a\""},
        {"second direction that jumps", [](Json& j) { j["carConfig"][0]["initialDirections"] = {"b", "b"}; },
         Severity::Error, "carConfig[0].initialDirections[1]", "does not follow \"b\""},
        {"rows past maxCars", [](Json& j) { j["maxCars"] = 1; }, Severity::Warning, "carConfig", "never used"},
        {"one row", [](Json& j) { j["carConfig"].erase(1); }, Severity::Warning, "carConfig", "only the first car"},
        {"practice without table",
         [](Json& j) {
             j["mode"] = "practice";
             j.erase("practiceConfig");
         },
         Severity::Warning, "practiceConfig", "without its table"},
        {"key that is no number", [](Json& j) { j["practiceConfig"][0]["numberOfCars"] = "many"; }, Severity::Warning,
         "practiceConfig[0].numberOfCars", "counts as 0"},
        {"off screen", [](Json& j) { j["lanes"][1]["splines"][0]["points"][1]["position"] = {-2.7, 0}; }, Severity::Warning,
         "lanes[1] (\"b\")", "leaves the visible area"},
        {"no checkpoints", [](Json& j) { j.erase("checkpoints"); }, Severity::Warning, "checkpoints", "cannot score"},
    };
    for (const Case& c : cases) {
        Json j = test::SmallTrackJson();
        c.change(j);
        const auto issues = ValidateTrack(Load(j));
        EXPECT_TRUE(Has(issues, c.severity, c.element, c.message)) << c.what << "\n" << Dump(issues);
        if (c.severity == Severity::Warning) {
            EXPECT_FALSE(HasErrors(issues)) << c.what << "\n" << Dump(issues);
        }
    }
}

Json Eight(float scale) {
    // A figure of eight in two lanes, crossing at the origin; the start is at (0, -2 * scale).
    auto p = [scale](float x, float y) { return Json{x * scale, y * scale}; };
    return Json::array({
        {{"id", "a"}, {"nextPath", {"b"}},
         {"splines", {{{"points", {{{"position", p(0, -2)}, {"following", p(2, -2)}}, {{"position", p(0, 2)}, {"preceding", p(-2, 2)}}}}}}}},
        {{"id", "b"}, {"nextPath", {"a"}},
         {"splines", {{{"points", {{{"position", p(0, 2)}, {"following", p(2, 2)}}, {{"position", p(0, -2)}, {"preceding", p(-2, -2)}}}}}}}},
    });
}

TEST(TrackValidator, CrossingsAndAWaitingCarBesideThem) {
    Json j = test::SmallTrackJson();
    j["lanes"] = Eight(1.0f);
    j.erase("checkpoints");
    auto issues = ValidateTrack(Load(j));
    EXPECT_FALSE(Has(issues, Severity::Warning, "lanes", "no lanes cross")) << Dump(issues);
    EXPECT_FALSE(Has(issues, Severity::Warning, "startPath", "close to a crossing")) << Dump(issues);
    EXPECT_FALSE(HasErrors(issues)) << Dump(issues);

    j["lanes"] = Eight(0.4f);  // the start comes within 0.8 of the crossing
    issues = ValidateTrack(Load(j));
    EXPECT_TRUE(Has(issues, Severity::Warning, "startPath", "close to a crossing")) << Dump(issues);
}

TEST(TrackValidator, MessagesNameTheFile) {
    Json j = test::SmallTrackJson();
    j["lanes"][1]["nextPath"] = Json::array();
    const TrackData track = Load(j);
    const auto issues = ValidateTrack(track);
    ASSERT_FALSE(issues.empty());
    EXPECT_EQ(FormatIssue(track, issues.front()), "small.json: error: lanes[1] (\"b\").nextPath: dead end: the lane has no successor");
}

}  // namespace
}  // namespace game
