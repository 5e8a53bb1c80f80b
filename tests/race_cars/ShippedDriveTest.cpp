// Cars driven over every shipped track for a minute of game time, pressed and
// released at random: they must stay on the lanes, never jump, and keep going.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "game/data/CarData.h"
#include "game/data/TrackLoader.h"
#include "game/data/TrackSchedule.h"
#include "game/race/cars/CarMotion.h"
#include "game/race/cars/LaneNetwork.h"

namespace game {
namespace {

TEST(ShippedDrive, CarsStayOnTheLanesForAMinute) {
    const std::filesystem::path content = LANELOOP_TEST_CONTENT_DIR;
    const CarCatalogueLoad cars = LoadCarFolder(content / "cars");
    ASSERT_TRUE(cars.error.empty()) << cars.error;
    // The fixed seed makes the number sequence the same in each run. One generator serves all the
    // tracks, so what a track's cars draw depends on the order in which the folder is listed,
    // which the standard leaves open.
    std::mt19937 random(7);
    for (const auto& entry : std::filesystem::directory_iterator(content / "tracks")) {
        const TrackLoadResult loaded = LoadTrackFile(entry.path());
        ASSERT_TRUE(loaded) << loaded.error;
        const TrackData& track = *loaded.track;
        const TrackGeometry geometry = SampleTrack(track);
        LaneNetwork network = BuildLaneNetwork(track, geometry);
        // Progress is counted in sampled points, so the distance limit below needs the spacing of
        // the points: an accuracy of 50 gives 0.02 units. A car with maxSpeed 60 may then move (1
        // + 1.5) * 0.02 * 1.2 = 0.06 units in a frame.
        const float step = 1.0f / static_cast<float>(track.pathAccuracy);

        std::vector<CarMotion> motions;
        for (int n = 1; n <= track.maxCars; ++n) {
            // Car numbers start at 1 and wrap round the catalogue: with eight cars, number 9 gets
            // index 0 again.
            const CarData& car = cars.cars[static_cast<std::size_t>(n - 1) % cars.cars.size()];
            CarMotion motion({car.maxSpeed, car.minSpeed, car.accelerationSpeed, car.decelerationSpeed, car.stoppingSpeed,
                              car.rotationSmoothness});
            if (const CarConfigData* row = FindCarConfig(track.carConfig, n)) {
                motion.SetCarDirections(network.Lanes(row->initialDirections));
            }
            motion.Position(network.start);
            motions.push_back(std::move(motion));
        }
        const float dt = 1.0f / 60.0f;
        std::vector<engine::Vec2> last(motions.size());
        std::vector<int> visits(track.lanes.size(), 0);
        for (int frame = 0; frame < 60 * 60; ++frame) {
            // One car more every two seconds (no crashes here: this is about the lanes).
            const std::size_t releasedCount = std::min(motions.size(), static_cast<std::size_t>(frame / 120 + 1));
            for (std::size_t i = 0; i < releasedCount; ++i) {
                CarMotion& m = motions[i];
                if (!m.Released()) {
                    m.Release();
                    last[i] = m.Position();
                }
                if (random() % 90 == 0) m.SlowDown();
                if (random() % 60 == 0) m.SpeedUp();
                const LaneState* before = m.Lane();
                const float progressBefore = m.Progress();
                m.Update(dt);
                // A lane that leads into itself keeps the same pointer, so a drop in progress also
                // counts as entering it. Being placed on the start lane does not count, so some
                // car has to come back to it.
                if (m.Lane() != before || m.Progress() < progressBefore) ++visits[static_cast<std::size_t>(m.Lane()->index)];
                const float moved = engine::Vec2::Distance(m.Position(), last[i]);
                // At most a frame's worth of points, plus the point a lane end can drop.
                EXPECT_LE(moved, (m.Settings().maxSpeed * dt + 1.5f) * step * 1.2f)
                    << track.id << " car " << i << " jumped on lane " << track.lanes[static_cast<std::size_t>(m.Lane()->index)].id;
                bool onLane = false;
                // Exact comparison works because a car is expected to sit on one of the sampled
                // points, not somewhere between two.
                for (const engine::Vec2& p : m.Lane()->points) onLane |= p == m.Position();
                EXPECT_TRUE(onLane) << track.id;
                last[i] = m.Position();
            }
            // EXPECT checks let the loop run on, so this stops after the first bad frame instead
            // of reporting thousands more.
            if (HasFailure()) return;
        }
        for (std::size_t i = 0; i < visits.size(); ++i) {
            EXPECT_GT(visits[i], 0) << track.id << ": no car drove lane " << track.lanes[i].id << " in a minute";
        }
    }
}

}  // namespace
}  // namespace game
