// Every shipped track and car must load and pass the checker without a single
// remark; the catalogue relies on the variety asserted here.
#include <gtest/gtest.h>

#include <filesystem>

#include "game/data/CarData.h"
#include "game/data/CarShape.h"
#include "game/data/TrackFraming.h"
#include "game/data/TrackGeometry.h"
#include "game/data/TrackLoader.h"
#include "game/data/TrackValidator.h"

namespace game {
namespace {

std::filesystem::path Content() { return LANELOOP_TEST_CONTENT_DIR; }

// Directory order is unspecified, so the paths are sorted to keep failures in a steady order. A
// file that fails to load is reported and left out, and the rest are still tested.
std::vector<TrackData> ShippedTracks() {
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(Content() / "tracks")) {
        if (e.path().extension() == ".json") files.push_back(e.path());
    }
    std::sort(files.begin(), files.end());
    std::vector<TrackData> tracks;
    for (const auto& f : files) {
        TrackLoadResult r = LoadTrackFile(f);
        EXPECT_TRUE(r) << r.error;
        if (r) tracks.push_back(std::move(*r.track));
    }
    return tracks;
}

TEST(ShippedTracks, PassTheCheckerWithoutRemarks) {
    const auto tracks = ShippedTracks();
    // Loops over no tracks would pass without testing anything, so an empty list must fail here.
    ASSERT_FALSE(tracks.empty());
    for (const TrackData& t : tracks) {
        for (const TrackIssue& issue : ValidateTrack(t)) ADD_FAILURE() << FormatIssue(t, issue);
    }
}

// The race draws a track at its fitting scale, moved down clear of the display:
// then every kerb lies inside the view, with grass to spare at the sides.
TEST(ShippedTracks, SitInsideTheirFrameKerbsAndAll) {
    for (const TrackData& t : ShippedTracks()) {
        const TrackGeometry g = SampleTrack(t);
        const float fit = TrackFraming::FitScale(t, g);
        const float shift = TrackFraming::ShiftDown(t, g, {}, fit);
        // Lane points run along the middle of the road, so half its width and the kerb are added.
        // With a road of 0.6 and a kerb of 0.06 the edge is 0.36: a point at x = -3 reaches 3.36
        // sideways, or about 2.76 at scale 0.82.
        const float edge = t.look.roadWidth * 0.5f + TrackFraming::Kerb;
        float side = 0.0f, bottom = 1e9f;
        for (const LaneGeometry& lane : g.lanes) {
            for (const engine::Vec2& p : lane.points) {
                side = std::max(side, (std::fabs(p.x) + edge) * fit);
                // Shift and edge are in the track's own units, so both are applied before scaling.
                bottom = std::min(bottom, (p.y - shift - edge) * fit);
            }
        }
        EXPECT_LE(side, t.look.view.x * 0.5f - TrackFraming::Margin + 1e-4f) << t.id << " at " << fit;
        EXPECT_GE(bottom, -t.look.view.y * 0.5f) << t.id;
        // No overlap means the move down cleared the display completely; the check on the bottom
        // shows it did not push the road out of view.
        EXPECT_NEAR(TrackFraming::Overlap(t, g, {}, fit), 0.0f, 1e-4f) << t.id;
    }
}

TEST(ShippedTracks, OfferTheVarietyTheGameNeeds) {
    int standard = 0, practice = 0, withBranches = 0, withLoops = 0, doubleCheckpoint = 0;
    for (const TrackData& t : ShippedTracks()) {
        (t.practice ? practice : standard) += 1;
        const TrackGeometry g = SampleTrack(t);
        EXPECT_FALSE(FindCrossings(g).empty()) << t.id << " has no crossing";
        // Exact comparison is fine here: 0.5625 is 9/16, which a float holds without rounding.
        EXPECT_EQ(t.designRatio, 0.5625f) << t.id;
        bool branch = false, loop = false, twice = false;
        for (const LaneData& lane : t.lanes) {
            branch |= lane.nextPath.size() > 1;
            loop |= lane.loopStart;
        }
        for (const CheckpointData& c : t.checkpoints) {
            // Entries are counted lane by lane: one lane must enter the same checkpoint twice. Two
            // lanes that each enter it once don't count.
            for (const LaneGeometry& lane : g.lanes) twice |= CountEntries(lane.points, c) >= 2;
        }
        // Each flag adds 0 or 1, so these totals count tracks, however many branches or loops one
        // of them has.
        withBranches += branch;
        withLoops += loop;
        doubleCheckpoint += twice;
        if (t.practice) {
            EXPECT_FALSE(t.practiceConfig.empty()) << t.id;
        } else {
            EXPECT_EQ(t.carConfig.size(), static_cast<std::size_t>(t.maxCars)) << t.id;
        }
    }
    EXPECT_GE(standard, 8);
    EXPECT_GE(practice, 2);
    EXPECT_GE(withBranches, 3);
    EXPECT_GE(withLoops, 2);
    EXPECT_GE(doubleCheckpoint, 1);
}

TEST(ShippedTracks, LanesKeepTheirPointCountsOnNarrowScreens) {
    // The race scales the track down on narrow screens and samples it more
    // densely: a lane takes about as long to drive on every screen.
    for (const TrackData& t : ShippedTracks()) {
        const TrackGeometry design = SampleTrack(t, 1.0f, 0.5625f);
        // The narrow screen's scale is the ratio of the two widths, 0.45 / 0.5625 = 0.8.
        const TrackGeometry narrow = SampleTrack(t, 0.45f / 0.5625f, 0.45f);
        for (std::size_t i = 0; i < t.lanes.size(); ++i) {
            const float a = static_cast<float>(design.lanes[i].points.size());
            const float b = static_cast<float>(narrow.lanes[i].points.size());
            // Within 3 percent: for a lane of 200 points in the design, 195 on the narrow screen
            // pass (0.975) and 193 fail (0.965).
            EXPECT_NEAR(b / a, 1.0f, 0.03f) << t.id << " " << t.lanes[i].id;
        }
    }
}

TEST(ShippedCars, LoadWithTheirOwnLooks) {
    const CarCatalogueLoad load = LoadCarFolder(Content() / "cars");
    ASSERT_TRUE(load.error.empty()) << load.error;
    EXPECT_GE(load.cars.size(), 8u);
    std::vector<std::pair<CarLook::Shape, std::uint32_t>> looks;
    for (const CarData& car : load.cars) {
        // Close full speeds: a faster car gains on a slower one, but slowly enough to be held back.
        EXPECT_GE(car.maxSpeed, 130.0f) << car.id;
        EXPECT_LE(car.maxSpeed, 170.0f) << car.id;
        EXPECT_GT(car.stoppingSpeed, 0.0f) << car.id;
        const auto outline = CarOutline(car);
        EXPECT_LE(outline.size(), 8u) << car.id;
        for (std::size_t i = 0; i < outline.size(); ++i) {
            // Three corners in a row, wrapping at the end: with four corners, i = 3 takes 3, 0 and
            // 1. No turn from one edge to the next may be negative, so an outline listed the other
            // way round fails too; the small tolerance lets straight runs through.
            const auto a = outline[i], b = outline[(i + 1) % outline.size()], c = outline[(i + 2) % outline.size()];
            EXPECT_GE(engine::Vec2::Cross(b - a, c - b), -1e-6f) << car.id << " outline not convex";
        }
        // Packs the colour into one number to compare: 255, 128, 0 becomes 0xFF8000.
        const std::uint32_t colour = (car.look.body.r << 16) | (car.look.body.g << 8) | car.look.body.b;
        // Only shape and colour together must be unique; two cars may share either one. The car is
        // added after the check, so it is never compared with itself.
        for (const auto& [shape, other] : looks) EXPECT_FALSE(shape == car.look.shape && other == colour) << car.id;
        looks.emplace_back(car.look.shape, colour);
    }
}

}  // namespace
}  // namespace game
