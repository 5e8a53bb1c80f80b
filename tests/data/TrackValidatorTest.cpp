/*
 * Checks which issues the validator raises for small tracks written as JSON. Each test edits the
 * fixture's track or swaps in lanes of its own, sends it through Load and the real parser, and
 * hands the result to ValidateTrack. Has then looks for an expected issue, and Dump puts the whole
 * list into the failure text. The table-driven tests build every case from a fresh fixture, so no
 * change leaks into the next.
 */
#include <gtest/gtest.h>

#include <functional>

#include "game/data/TrackLoader.h"
#include "game/data/TrackValidator.h"
#include "tests/data/TrackFixture.h"

namespace game {
namespace {

using Json = nlohmann::json;
using Severity = TrackIssue::Severity;

// A case must also be a document the loader accepts. A refused one fails here with the loader's
// error, and the empty track returned lets the caller go on without reading a missing result.
TrackData Load(const Json& j) {
    TrackLoadResult r = ParseTrack(j.dump(), "small.json");
    EXPECT_TRUE(r) << r.error;
    return r ? *r.track : TrackData{};
}

// All three conditions must hold for the same issue. Element and message match as substrings, so
// "lanes[1]" is enough to find "lanes[1] ("b").nextPath".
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

// One spline of two points without handles. The JSON library makes an object of a list whose
// entries are all pairs starting with a string, so the extra braces are what keep splines and
// points arrays.
Json Lane(const std::string& id, std::vector<std::string> next, Json a, Json b) {
    return {{"id", id}, {"nextPath", next}, {"splines", {{{"points", {{{"position", a}}, {{"position", b}}}}}}}};
}

TEST(TrackValidator, SmallTrackHasOnlyTheNoCrossingHint) {
    const auto issues = ValidateTrack(Load(test::SmallTrackJson()));
    // The fixture must be free of errors, because the warning cases in Rules expect none after
    // their change.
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
             // From c the way goes to d, and d has only itself as successor, so c is never met
             // again although it is marked as the start of a loop.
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
             // b stays a successor of a, so only c lacks a way home. c begins and ends at (0, 2)
             // and so follows itself without a gap, which would be an error and fail this warning
             // case.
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
             // Repeats the first position, so curve 0 runs from (0, -2) to (0, -2). Inserting in
             // front leaves the lane's two ends, and so its joins, where they were.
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
        // An error case may bring further errors with it; a warning case fails as soon as any rule
        // raises one.
        if (c.severity == Severity::Warning) {
            EXPECT_FALSE(HasErrors(issues)) << c.what << "\n" << Dump(issues);
        }
    }
}

// A lane of straight pieces through the given corners (no handles: corners).
Json Polyline(const std::string& id, std::vector<std::string> next, const std::vector<std::pair<float, float>>& corners) {
    // An explicit array, so that no corners would give an empty list and not null.
    Json points = Json::array();
    for (const auto& [x, y] : corners) points.push_back({{"position", {x, y}}});
    return {{"id", id}, {"nextPath", next}, {"splines", {{{"points", points}}}}};
}

// Small tracks whose start is at (0, -3), driving up: whatever comes near the
// first stretch of a just-released car's way is refused, what lies beyond is not.
TEST(TrackValidator, StartAreaKeepsOtherRoadsAwayFromANewCar) {
    using Corners = std::vector<std::pair<float, float>>;
    // One lane up from the start, across at height y, and back round to the start.
    auto crossingAt = [](float y) {
        // Climbs x = 0 from (0, -3), comes down x = 2 and crosses its own first stretch at (0, y):
        // y = -1.5 is 1.5 units after the start, y = 1.5 is 4.5. It ends where it began, so it can
        // be its own successor.
        return Json::array({Polyline("a", {"a"}, Corners{{0, -3}, {0, 3}, {2, 3}, {2, y}, {-2, y}, {-2, -4}, {0, -4}, {0, -3}})});
    };
    struct Case {
        const char* what;
        Json lanes;
        bool refused;
        const char* lane;  // the lane named in the message
    };
    // In the joining cases d ends where b begins, and the message must name d. There c also leads
    // into the start, which the 4.5 case accepts: one way back is fine, a second is refused. In
    // the last case nothing crosses, but the way back runs down x = 0.5, half a unit beside the
    // first stretch.
    const std::vector<Case> cases{
        {"a lane crossing 1.5 units after the start", crossingAt(-1.5f), true, "\"a\""},
        {"a lane crossing 4.5 units after the start", crossingAt(1.5f), false, ""},
        {"a lane joining 1.5 units after the start",
         Json::array({Polyline("a", {"b"}, Corners{{0, -3}, {0, -1.5f}}), Polyline("b", {"c", "d"}, Corners{{0, -1.5f}, {0, 3}}),
                      Polyline("c", {"a"}, Corners{{0, 3}, {2, 3}, {2, -4}, {0, -4}, {0, -3}}),
                      Polyline("d", {"b"}, Corners{{0, 3}, {-2, 3}, {-2, -1.5f}, {0, -1.5f}})}),
         true, "\"d\""},
        {"a lane joining 4.5 units after the start",
         Json::array({Polyline("a", {"b"}, Corners{{0, -3}, {0, 1.5f}}), Polyline("b", {"c", "d"}, Corners{{0, 1.5f}, {0, 3}}),
                      Polyline("c", {"a"}, Corners{{0, 3}, {2, 3}, {2, -4}, {0, -4}, {0, -3}}),
                      Polyline("d", {"b"}, Corners{{0, 3}, {-2, 3}, {-2, 1.5f}, {0, 1.5f}})}),
         false, ""},
        {"two lanes leading into the start lane",
         Json::array({Polyline("a", {"b", "c"}, Corners{{0, -3}, {0, 3}}),
                      Polyline("b", {"a"}, Corners{{0, 3}, {2, 3}, {2, -4}, {0, -4}, {0, -3}}),
                      Polyline("c", {"a"}, Corners{{0, 3}, {-2, 3}, {-2, -4}, {0, -4}, {0, -3}})}),
         true, "\"c\""},
        {"the way back running close alongside",
         Json::array({Polyline("a", {"a"}, Corners{{0, -3}, {0, 3}, {0.5f, 3}, {0.5f, -4}, {-1, -4}, {-1, -3}, {0, -3}})}), true,
         "\"a\""},
    };
    for (const Case& c : cases) {
        Json j = test::SmallTrackJson();
        j["lanes"] = c.lanes;
        j["carConfig"] = Json::array({{{"releaseTime", 0}}, {{"releaseTime", 5}}});
        // This need not lie on the new lanes: with the crossing at y = 1.5 the road leaves x = 2
        // above it. Only startPath errors are looked at below.
        j["checkpoints"] = Json::array({{{"position", {2.0, 0.0}}, {"size", {0.6, 0.3}}}});
        const auto issues = ValidateTrack(Load(j));
        const bool refused = Has(issues, Severity::Error, "startPath", "of a just-released car's way");
        // Compared both ways, so a refusal too many fails like a missing one.
        EXPECT_EQ(refused, c.refused) << c.what << "\n" << Dump(issues);
        if (c.refused) {
            EXPECT_TRUE(Has(issues, Severity::Error, "startPath", c.lane)) << c.what << "\n" << Dump(issues);
        }
    }
}

TEST(TrackValidator, MessagesNameTheFile) {
    Json j = test::SmallTrackJson();
    j["lanes"][1]["nextPath"] = Json::array();
    const TrackData track = Load(j);
    const auto issues = ValidateTrack(track);
    // Stops here on an empty list, on which front() would be undefined.
    ASSERT_FALSE(issues.empty());
    // Pins the order of file, severity, element and message, and that the dead end is reported
    // first.
    EXPECT_EQ(FormatIssue(track, issues.front()), "small.json: error: lanes[1] (\"b\").nextPath: dead end: the lane has no successor");
}

}  // namespace
}  // namespace game
