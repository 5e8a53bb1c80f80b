// The still image (ground, road and the themed background) built on the CPU
// looks like the one SDL's software renderer draws from the same triangles:
// real tracks at 1080 x 1920, the image itself and the whole race screen over
// it. Both drop the fraction of each vertex position; the few pixels left
// apart lie on edges where the two part ways on a centre exactly on an edge.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/race_scene/RaceScreenFixture.h"

namespace game::test {
namespace {

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;
constexpr int kLevels = 8;  // a difference this small is no difference

class CpuStillImageTest : public RaceScreenTest, public ::testing::WithParamInterface<std::string> {
protected:
    CpuStillImageTest() : RaceScreenTest(kWidth, kHeight) {}

    [[nodiscard]] std::vector<Uint32> Still() const {
        std::vector<Uint32> px = render->StillImagePixels();
        if (px.size() != static_cast<std::size_t>(kWidth) * kHeight) px.clear();
        return px;
    }
};

// Pixels of one picture whose colour the other has nowhere within a pixel of
// them: what an edge moved by less than a pixel cannot explain (a seam, a
// gap, a wrong colour).
int Unmatched(const std::vector<Uint32>& a, const std::vector<Uint32>& b) {
    int count = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const Uint32 colour = a[static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)];
            bool found = false;
            for (int ny = std::max(0, y - 1); ny <= std::min(kHeight - 1, y + 1) && !found; ++ny) {
                for (int nx = std::max(0, x - 1); nx <= std::min(kWidth - 1, x + 1) && !found; ++nx) {
                    found = ChannelDifference(colour, b[static_cast<std::size_t>(ny) * kWidth + static_cast<std::size_t>(nx)]) <= kLevels;
                }
            }
            if (!found) ++count;
        }
    }
    return count;
}

TEST_P(CpuStillImageTest, LooksLikeTheImageSdlDraws) {
    LoadRace(GetParam());
    Frames(1);
    ASSERT_EQ(render->CpuStillBuilds(), 1u) << "the first frame builds the still image on the CPU";
    const std::vector<Uint32> cpuStill = Still();
    const std::vector<Uint32> cpuScreen = Pixels();

    // The same frame again, the image drawn by SDL.
    render->SetCpuStillImage(false);
    const auto rebuilds = render->StaticRebuilds();
    world.Render();
    ASSERT_EQ(render->StaticRebuilds(), rebuilds + 1);
    ASSERT_EQ(render->CpuStillBuilds(), 1u);
    const std::vector<Uint32> sdlStill = Still();
    const std::vector<Uint32> sdlScreen = Pixels();
    ASSERT_FALSE(cpuStill.empty());
    ASSERT_FALSE(sdlStill.empty());

    const PixelDifference still = Compare(sdlStill, cpuStill, kLevels);
    const PixelDifference screen = Compare(sdlScreen, cpuScreen, kLevels);
    const int stillOdd = std::max(Unmatched(cpuStill, sdlStill), Unmatched(sdlStill, cpuStill));
    const int screenOdd = std::max(Unmatched(cpuScreen, sdlScreen), Unmatched(sdlScreen, cpuScreen));
    std::printf("%s: still image %d pixels differ (%.3f%%, by up to %d), %d not within a pixel; screen %d (%.3f%%, by up to %d), %d\n",
                GetParam().c_str(), still.differing, 100.0 * still.differing / PixelCount(), still.worst, stillOdd,
                screen.differing, 100.0 * screen.differing / PixelCount(), screen.worst, screenOdd);
    // A few edge pixels at most; a wrong fill rule, blend or band shows far more.
    EXPECT_LE(still.differing, PixelCount() / 1000);
    EXPECT_LE(screen.differing, PixelCount() / 1000);
    EXPECT_LE(stillOdd, PixelCount() / 1000);
    EXPECT_LE(screenOdd, PixelCount() / 1000);
}

INSTANTIATE_TEST_SUITE_P(Tracks, CpuStillImageTest, ::testing::Values("pretzel", "tangle", "star", "looper"),
                         [](const ::testing::TestParamInfo<std::string>& track) { return track.param; });

}  // namespace
}  // namespace game::test
