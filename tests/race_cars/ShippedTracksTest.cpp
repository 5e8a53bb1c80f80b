// Every shipped track through its template: the object tree matches the file,
// and cars driven for a minute over it never leave the lanes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Screen.h"
#include "game/data/TrackGeometry.h"
#include "game/race/track/BezierSpline.h"
#include "game/race/track/Checkpoint.h"
#include "game/race/track/TrackRenderers.h"
#include "tests/race_cars/RaceFixture.h"

namespace game::test {
namespace {

using engine::Vec2;

// Sorted because directory iteration has no defined order; the tests then visit the tracks in the
// same order on each machine and their traces can be compared.
std::vector<std::filesystem::path> ShippedTrackFiles() {
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(LANELOOP_TEST_CONTENT_DIR) / "tracks")) {
        if (e.path().extension() == ".json") files.push_back(e.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

class ShippedTracks : public RaceTest {};

TEST_F(ShippedTracks, EveryTrackBuildsItsObjectTreeFromItsFile) {
    const auto files = ShippedTrackFiles();
    // Without this an empty or wrong folder would let the loop below run zero times and the test
    // pass.
    ASSERT_GE(files.size(), 10u);
    // The race scales the track down on a narrow screen before the lanes are sampled.
    engine::Screen::SetSize(1080, 2400);
    cameraManager->Fit(1080, 2400);
    // 0.5625 is 1080 / 1920, the shape at which the scale is 1. A camera ratio of 0.5 gives 0.5 /
    // 0.5625, about 0.889.
    const float scale = cameraManager->ScreenRatio() / 0.5625f;
    race->transform().SetLocalScale(scale);
    for (const auto& file : files) {
        SCOPED_TRACE(file.filename().string());
        TrackLoadResult loaded = LoadTrackFile(file);
        ASSERT_TRUE(loaded) << loaded.error;
        const TrackData& data = *loaded.track;
        TrackPrefab& track = BuildTrack(data);
        // Sampled straight from the data with the same scale and ratio, as a second route to the
        // points the built tree should hold.
        const TrackGeometry expected = SampleTrack(data, scale, cameraManager->ScreenRatio());

        const std::vector<Path*> lanes = track.Lanes();
        ASSERT_EQ(lanes.size(), data.lanes.size());
        // Lanes are expected in file order, which lets index i stand for the same lane in the
        // tree, the data and the expected geometry. The nextPath and startPath indices in the data
        // rely on this too.
        for (std::size_t i = 0; i < lanes.size(); ++i) {
            const Path& lane = *lanes[i];
            EXPECT_EQ(lane.gameObject().Name(), data.lanes[i].id);
            EXPECT_EQ(lane.LoopStart(), data.lanes[i].loopStart);
            // Spline children in hierarchy order, with their points below them.
            const auto splines = lane.gameObject().GetComponentsInChildren<BezierSpline>();
            ASSERT_EQ(splines.size(), data.lanes[i].splines.size());
            for (std::size_t s = 0; s < splines.size(); ++s) {
                EXPECT_EQ(splines[s]->InvertPath(), data.lanes[i].splines[s].invertPath);
                EXPECT_EQ(splines[s]->WorldSpline().points.size(), data.lanes[i].splines[s].points.size());
            }
            // Sampled in scaled world coordinates, as densely as the screen asks.
            ASSERT_EQ(lane.PathPoints().size(), expected.lanes[i].points.size());
            EXPECT_NEAR(lane.PathPoints().front().x, expected.lanes[i].points.front().x, 1e-3f);
            EXPECT_NEAR(lane.PathPoints().back().y, expected.lanes[i].points.back().y, 1e-3f);
            ASSERT_EQ(lane.NextPaths().size(), data.lanes[i].nextPath.size());
            for (std::size_t n = 0; n < lane.NextPaths().size(); ++n) {
                EXPECT_EQ(lane.NextPaths()[n], lanes[static_cast<std::size_t>(data.lanes[i].nextPath[n])]);
            }
        }
        EXPECT_EQ(track.StartPath(), lanes[static_cast<std::size_t>(data.startPath)]);
        EXPECT_EQ(track.MaxCars(), data.maxCars);
        EXPECT_FLOAT_EQ(track.PointsMultiplier(), data.pointsMultiplier);
        EXPECT_FLOAT_EQ(track.LapsForMaxStars(), data.lapsForMaxStars);
        ASSERT_EQ(track.CarConfigs().size(), data.carConfig.size());
        for (std::size_t r = 0; r < data.carConfig.size(); ++r) {
            // Rows count from 0 but cars from 1, so row r belongs to car r + 1, and the number
            // after the last row must give null.
            const std::vector<Path*>* directions = track.GetCarDirections(static_cast<int>(r) + 1);
            ASSERT_NE(directions, nullptr);
            ASSERT_EQ(directions->size(), data.carConfig[r].initialDirections.size());
            for (std::size_t d = 0; d < directions->size(); ++d) {
                EXPECT_EQ((*directions)[d], lanes[static_cast<std::size_t>(data.carConfig[r].initialDirections[d])]);
            }
        }
        EXPECT_EQ(track.GetCarConfig(static_cast<int>(data.carConfig.size()) + 1), nullptr);
        EXPECT_EQ(track.PracticeConfigs().size(), data.practiceConfig.size());

        const auto checkpoints = track.gameObject().GetComponentsInChildren<Checkpoint>();
        ASSERT_EQ(checkpoints.size(), data.checkpoints.size());
        for (std::size_t c = 0; c < checkpoints.size(); ++c) {
            const auto* box = checkpoints[c]->gameObject().GetComponent<engine::BoxCollider2D>();
            ASSERT_NE(box, nullptr);
            EXPECT_TRUE(box->IsTrigger());
            EXPECT_EQ(checkpoints[c]->PointOnOtherSide(), data.checkpoints[c].pointOnOtherSide);
            const Vec2 at = checkpoints[c]->transform().Position();
            EXPECT_NEAR(at.x, data.checkpoints[c].position.x * scale, 1e-4f);
            EXPECT_NEAR(at.y, data.checkpoints[c].position.y * scale, 1e-4f);
        }
        // The road is drawn from the lanes, and there is something to see.
        auto* road = track.gameObject().GetComponentInChildren<TrackRoad>();
        ASSERT_NE(road, nullptr);
        road->Build();
        // Three indices make a triangle, so the road needs more than 1000 of them. Build is called
        // by hand because no frame is stepped here.
        EXPECT_GT(road->Mesh().Indices().size() / 3, 1000u);
        track.gameObject().SetActive(false);
    }
}

TEST_F(ShippedTracks, CarsDriveAMinuteOverEveryTrackWithoutLeavingTheLanes) {
    // No physics here: the cars pass through each other, only their motion is checked.
    for (const auto& file : ShippedTrackFiles()) {
        SCOPED_TRACE(file.filename().string());
        TrackLoadResult loaded = LoadTrackFile(file);
        ASSERT_TRUE(loaded) << loaded.error;
        TrackPrefab& track = BuildTrack(*loaded.track);
        std::set<const Path*> lanes;
        for (const Path* p : track.Lanes()) lanes.insert(p);
        std::set<const Path*> visited{track.StartPath()};

        // What the test remembers of a car between frames. lane is the one it was on after the
        // last step, and forced is the test's own copy of its directions, shortened from the front
        // as they are used up. The car pointer is not owned.
        struct Driven {
            CarPrefab* car;
            const Path* lane;
            std::vector<Path*> forced;
        };
        std::vector<Driven> cars;
        const int count = track.MaxCars();
        for (int frame = 0; frame < 60 * 60; ++frame) {
            // A new car every 4 seconds, with its schedule row's directions, some slowed now and then.
            if (frame % 240 == 0 && static_cast<int>(cars.size()) < count) {
                CarPrefab& car = BuildCar();
                car.Position(*track.StartPath());
                std::vector<Path*> forced;
                // The new car is not in the list yet, so size() + 1 is its number: the first car
                // asks for row 1. A missing row leaves forced empty, and the car is then checked
                // against the lane graph from the start.
                if (const auto* d = track.GetCarDirections(static_cast<int>(cars.size()) + 1)) forced = *d;
                car.SetCarDirections(forced);
                car.Release();
                cars.push_back({&car, track.StartPath(), forced});
            }
            // The car is picked by frame number, so the one speeded up 40 frames later need not be
            // the one slowed: with three cars out, frame 485 slows index 2 and frame 525 speeds up
            // index 0.
            if (frame % 97 == 0 && !cars.empty()) cars[static_cast<std::size_t>(frame) % cars.size()].car->SlowDown();
            if (frame % 97 == 40 && !cars.empty()) cars[static_cast<std::size_t>(frame) % cars.size()].car->SpeedUp();
            Step();
            for (Driven& d : cars) {
                const Path* lane = d.car->CurrentPath();
                ASSERT_TRUE(lanes.count(lane) == 1) << "frame " << frame;
                // Lanes are compared once a frame, so a car that ran through a whole lane within
                // one step can show up here as a wrong successor. A lane leading back into itself
                // causes no change.
                if (lane != d.lane) {
                    // A lane change follows the graph, or the car's forced directions in order.
                    if (!d.forced.empty()) {
                        ASSERT_EQ(lane, d.forced.front()) << "frame " << frame;
                        d.forced.erase(d.forced.begin());
                    } else {
                        const auto& next = d.lane->NextPaths();
                        ASSERT_NE(std::find(next.begin(), next.end(), lane), next.end()) << "frame " << frame;
                    }
                    d.lane = lane;
                    visited.insert(lane);
                }
                // The position is worked out again from lane and progress, so the three must agree
                // after each frame.
                const Vec2 expected = lane->GetPosition(d.car->CarProgress());
                ASSERT_LT(Vec2::Distance(d.car->transform().Position(), expected), 1e-3f) << "frame " << frame;
                ASSERT_GE(d.car->CarProgress(), 0.0f);
                ASSERT_TRUE(d.car->Released());
            }
        }
        // Releases fall on frames 0, 240 and so on up to 3360, so a minute has room for 15 cars; a
        // track with a higher maxCars would fail here.
        EXPECT_EQ(static_cast<int>(cars.size()), count);
        // Comparing sizes is enough, since each visited lane was checked to be one of the track's
        // own.
        EXPECT_EQ(visited.size(), lanes.size()) << "a minute of driving takes every lane";
        // Set aside rather than destroyed: the next track gets a clean stage.
        track.gameObject().SetActive(false);
        for (Driven& d : cars) d.car->gameObject().SetActive(false);
    }
}

TEST_F(ShippedTracks, TemplatesRegisterEveryShippedTrackAndCar) {
    engine::Templates::Clear();
    const TemplateRegistration tracks = RegisterTrackTemplates(std::filesystem::path(LANELOOP_TEST_CONTENT_DIR) / "tracks");
    // The message is evaluated when the check fails and not otherwise, so front() is not called on
    // an empty list.
    EXPECT_TRUE(tracks.errors.empty()) << tracks.errors.front();
    EXPECT_EQ(tracks.registered.size(), ShippedTrackFiles().size());
    const TemplateRegistration cars = RegisterCarTemplates(std::filesystem::path(LANELOOP_TEST_CONTENT_DIR) / "cars");
    EXPECT_TRUE(cars.errors.empty());
    EXPECT_GE(cars.registered.size(), 8u);
    engine::GameObject* track = engine::Templates::Instantiate(TrackTemplateName("ribbon"), race);
    ASSERT_NE(track, nullptr);
    EXPECT_NE(track->GetComponent<TrackPrefab>(), nullptr);
    // substr(4) cuts the four-character prefix off the registered name to leave the id. The size
    // check above does not stop the test, hence the guard against an empty list.
    engine::GameObject* car = engine::Templates::Instantiate(CarTemplateName(cars.registered.empty() ? "" : cars.registered[0].substr(4)), race);
    ASSERT_NE(car, nullptr);
    EXPECT_NE(car->GetComponent<CarPrefab>(), nullptr);
    engine::Templates::Clear();
}

}  // namespace
}  // namespace game::test
