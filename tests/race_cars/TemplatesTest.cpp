// Track files that must never become templates, the camera fit the lanes
// sample for, and the track root's lookups through the component.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/render/Screen.h"
#include "tests/data/TrackFixture.h"
#include "tests/race_cars/RaceFixture.h"

namespace game::test {
namespace {

// Gives each test a temporary folder of its own, named after the seed and the test, so that two
// tests do not write over each other's files. TearDown also empties the template registry, which
// would otherwise carry entries into the next test.
class TrackTemplates : public RaceTest {
protected:
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("laneloop-templates-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    void SetUp() override { std::filesystem::create_directories(dir); }
    void TearDown() override {
        std::filesystem::remove_all(dir);
        engine::Templates::Clear();
    }
    // The temporary stream closes at the end of the statement, so the text is in the file before
    // the folder is read.
    void Write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }
};

TEST_F(TrackTemplates, RefusedFilesAreNamedAndNeverRegistered) {
    nlohmann::json good = SmallTrackJson();
    nlohmann::json unknownLane = SmallTrackJson();
    unknownLane["id"] = "lost";
    unknownLane["lanes"][1]["nextPath"] = {"nowhere"};
    nlohmann::json deadEnd = SmallTrackJson();
    deadEnd["id"] = "dead";
    deadEnd["checkpoints"][0]["position"] = {0, -2};  // on the start point
    Write("small.json", good.dump());
    Write("lost.json", unknownLane.dump());
    Write("dead.json", deadEnd.dump());
    Write("broken.json", "{\"format\": 1, \"id\": ");
    const TemplateRegistration r = RegisterTrackTemplates(dir);
    ASSERT_EQ(r.registered, std::vector<std::string>{"track:small"});
    ASSERT_EQ(r.errors.size(), 3u);
    // Searches all errors for both words, so the test does not depend on the order in which the
    // files were read.
    auto mentions = [&](const std::string& a, const std::string& b) {
        return std::any_of(r.errors.begin(), r.errors.end(), [&](const std::string& e) {
            return e.find(a) != std::string::npos && e.find(b) != std::string::npos;
        });
    };
    // The text breaks off before the id has a value, so the file name is what this error can be
    // found by.
    EXPECT_TRUE(mentions("broken.json", "broken.json"));
    EXPECT_TRUE(mentions("lost.json", "nowhere"));
    EXPECT_TRUE(mentions("dead.json", "checkpoints[0]"));
    EXPECT_TRUE(engine::Templates::Has("track:small"));
    EXPECT_FALSE(engine::Templates::Has("track:lost"));
    EXPECT_FALSE(engine::Templates::Has("track:dead"));
}

TEST_F(TrackTemplates, AMissingFolderIsAnErrorNotACrash) {
    const TemplateRegistration r = RegisterTrackTemplates(dir / "absent");
    EXPECT_TRUE(r.registered.empty());
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_NE(r.errors[0].find("absent"), std::string::npos);
}

// The camera holds the ratio between 0.5 and 0.75 and letter-boxes the rest. 1080 / 2400 = 0.45 is
// raised to 0.5, so the view is 2160 of 2400 pixels high: 0.9, with 0.05 left above and below.
// 1920 / 1080 is lowered to 0.75, so the view is 810 of 1920 pixels wide: 0.421875, starting at
// 0.2890625. The expected accuracy grows on the narrow screen, 50 * 0.5625 / 0.5 = 56.25 giving
// 56, but stays at 50 on the wide one.
TEST_F(TrackTemplates, LanesSampleForTheLetterBoxedScreen) {
    struct Case {
        int w, h;
        float ratio;
        engine::Rect viewport;
        int accuracy;
    };
    const Case cases[] = {
        {1080, 1920, 0.5625f, {0, 0, 1, 1}, 50},
        {1080, 2400, 0.5f, {0, 0.05f, 1, 0.9f}, 56},            // narrower than allowed: bars above and below
        {1920, 1080, 0.75f, {0.2890625f, 0, 0.421875f, 1}, 50},  // wide: bars left and right
    };
    // Each case brings its own camera: the one instance is the first live one.
    engine::GameObject::Destroy(cameraManager->gameObject());
    cameraManager = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        // The size is set before the camera exists, because its ratio and viewport are read
        // straight after AddComponent with no frame in between.
        engine::Screen::SetSize(c.w, c.h);
        engine::GameObject& camera = engine::GameObject::Create("Camera");
        CameraManager& manager = camera.AddComponent<CameraManager>(0.5f, 0.75f);
        EXPECT_EQ(CameraManager::Instance(), &manager);
        EXPECT_NEAR(manager.ScreenRatio(), c.ratio, 1e-5f);
        EXPECT_NEAR(manager.Viewport().x, c.viewport.x, 1e-5f);
        EXPECT_NEAR(manager.Viewport().y, c.viewport.y, 1e-5f);
        EXPECT_NEAR(manager.Viewport().w, c.viewport.w, 1e-5f);
        EXPECT_NEAR(manager.Viewport().h, c.viewport.h, 1e-5f);
        TrackLoadResult loaded = ParseTrack(SmallTrackJson().dump(), "small.json");
        ASSERT_TRUE(loaded);
        TrackPrefab& track = BuildTrack(*loaded.track);
        EXPECT_EQ(track.StartPath()->PathAccuracy(), c.accuracy);
        track.gameObject().SetActive(false);
        engine::GameObject::Destroy(camera);
    }
}

TEST_F(TrackTemplates, ScheduleAndPracticeLookupsThroughTheTrackRoot) {
    nlohmann::json j = SmallTrackJson();
    j["practiceConfig"] = {{{"numberOfCars", "1"}, {"nextThreshold", 4}, {"maxPoints", 10}, {"pointsMultiplier", 1}},
                           {{"numberOfCars", "3"}, {"nextThreshold", 8}, {"maxPoints", 20}, {"pointsMultiplier", 1.5}},
                           {{"numberOfCars", "5"}, {"nextThreshold", 12}, {"maxPoints", 30}, {"pointsMultiplier", 2}}};
    TrackLoadResult loaded = ParseTrack(j.dump(), "small.json");
    ASSERT_TRUE(loaded) << loaded.error;
    TrackPrefab& track = BuildTrack(*loaded.track);
    const struct {
        int cars;
        float prompt;
    } practice[] = {{3, 8}, {0, 4}, {2, 12}, {9, 12}};
    // An exact car count takes its own row: 3 gives 8. With no match, 0 gives the first row's 4,
    // while 2, between two rows, and 9, past the end, both give the last row's 12.
    for (const auto& p : practice) EXPECT_FLOAT_EQ(track.GetPointsBeforePrompt(p.cars), p.prompt) << p.cars;
    EXPECT_TRUE(track.ShouldReleaseCar(1));
    EXPECT_TRUE(track.ShouldReleaseCar(2));
    EXPECT_FALSE(track.ShouldReleaseCar(3));
    EXPECT_FLOAT_EQ(track.GetCarReleaseTime(2), 5.0f);
    EXPECT_FLOAT_EQ(track.GetCarReleaseTime(3), 0.0f);
    ASSERT_NE(track.GetCarDirections(1), nullptr);
    ASSERT_EQ(track.GetCarDirections(1)->size(), 1u);
    EXPECT_EQ(track.GetCarDirections(1)->front(), &Lane(track, "b"));
    // Car 2 has a row without directions and gives an empty list; car 3 has no row and gives null,
    // so callers must test the pointer before reading the list.
    EXPECT_TRUE(track.GetCarDirections(2)->empty());
    EXPECT_EQ(track.GetCarDirections(3), nullptr);
}

}  // namespace
}  // namespace game::test
