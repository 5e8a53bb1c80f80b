// A race shown in place of another scene keeps the last picture on screen
// until its still image is whole, built a few bands a frame: no frame shows
// the new scene half drawn, and what it shows first is pixel for pixel what
// building the image in one go draws.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/render/Backdrop.h"
#include "game/scenes/ShellScenes.h"
#include "tests/race_scene/RaceScreenFixture.h"

namespace game::test {
namespace {

struct Change {
    const char* name;
    const char* from;  // a scene, or a track raced before
    const char* track;
};

void PrintTo(const Change& c, std::ostream* os) { *os << c.name; }

class SceneChangeHoldTest : public RaceScreenTest, public ::testing::WithParamInterface<Change> {
protected:
    SceneChangeHoldTest() : RaceScreenTest(540, 960) {}

    [[nodiscard]] int Differing(const std::vector<Uint32>& a, const std::vector<Uint32>& b) const {
        return Compare(a, b, 0).differing;
    }
};

TEST_P(SceneChangeHoldTest, TheNewRaceShowsOnlyWhenItsStillImageIsWhole) {
    const Change& change = GetParam();
    world.RegisterScene(MainMenuScene::Name, MainMenuScene::Build);
    world.RegisterScene(GameScene::Name, GameScene::Build);
    if (std::string(change.from) == MainMenuScene::Name) {
        world.LoadSceneNow(MainMenuScene::Name);
    } else {
        LoadRace(change.from);
    }
    Frames(30);
    const std::vector<Uint32> before = Pixels();
    const std::uint64_t builds = render->CpuStillBuilds();

    PreferencesManager::SetActiveTrack(std::string(change.track));
    ASSERT_TRUE(world.RequestLoad(GameScene::Name));
    int held = 0;
    for (int frame = 0; frame < 30; ++frame) {
        const std::uint64_t heldBefore = render->HeldFrames();
        Frames(1);
        if (render->HeldFrames() == heldBefore) break;
        ++held;
        EXPECT_EQ(Differing(Pixels(), before), 0) << "held frame " << frame << " changed the screen";
    }
    // The scene's first frame, then at least the one that finished the image.
    EXPECT_GE(held, 2);
    EXPECT_LE(held, 12);
    ASSERT_EQ(render->CpuStillBuilds(), builds + 1) << "the race's image was built on the CPU, once";
    const std::vector<Uint32> shown = Pixels();
    const std::vector<Uint32> spreadStill = render->StillImagePixels();

    // The same frame drawn again, its image built in one go.
    render->InvalidateStaticCache();
    render->SetDirtyRestore(false);
    engine::Backdrop::SetEnabled(display->Renderer(), false);
    world.Render();
    engine::Backdrop::SetEnabled(display->Renderer(), true);
    ASSERT_EQ(render->CpuStillBuilds(), builds + 2);
    EXPECT_EQ(Differing(render->StillImagePixels(), spreadStill), 0);
    EXPECT_EQ(Differing(Pixels(), shown), 0);
}

INSTANTIATE_TEST_SUITE_P(Changes, SceneChangeHoldTest,
                         ::testing::Values(Change{"MenuToPretzel", MainMenuScene::Name, "pretzel"},
                                           Change{"MenuToTangle", MainMenuScene::Name, "tangle"},
                                           Change{"RibbonToStar", "ribbon", "star"},
                                           Change{"TrackRacedAgain", "looper", "looper"}),
                         [](const ::testing::TestParamInfo<Change>& p) { return std::string(p.param.name); });

// Nothing of ours on screen before (the first scene of a run): nothing to
// keep, so the first frame builds the image and shows the race.
class FirstSceneTest : public RaceScreenTest {
protected:
    FirstSceneTest() : RaceScreenTest(540, 960) {}
};

TEST_F(FirstSceneTest, ShowsAtOnce) {
    LoadRace("pretzel");
    Frames(1);
    EXPECT_EQ(render->HeldFrames(), 0u);
    EXPECT_EQ(render->CpuStillBuilds(), 1u);
}

}  // namespace
}  // namespace game::test
