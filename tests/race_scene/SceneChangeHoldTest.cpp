// A race shown in place of another scene, or a track placed where the screen
// showed no still image, keeps the last picture on screen until the still
// image is whole, built a few bands a frame: no frame shows the new picture
// half drawn, and what it shows first is pixel for pixel what building the
// image in one go draws.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/render/Backdrop.h"
#include "game/race/scene/Game.h"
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

// Frames after a change that brings a new still image: those that keep the
// last picture must not touch the screen; the first that shows the new one
// must be what building the image in one go draws, pixel for pixel.
class NewPictureTest : public RaceScreenTest {
protected:
    NewPictureTest() : RaceScreenTest(540, 960) {}

    // Returns how many frames kept the last picture.
    int FramesUntilShown(const std::vector<Uint32>& before) {
        int held = 0;
        for (int frame = 0; frame < 30; ++frame) {
            const std::uint64_t heldBefore = render->HeldFrames();
            Frames(1);
            if (render->HeldFrames() == heldBefore) break;
            ++held;
            EXPECT_EQ(Compare(Pixels(), before, 0).differing, 0) << "held frame " << frame << " changed the screen";
        }
        return held;
    }
    void ExpectSameAsBuiltWhole() {
        const std::vector<Uint32> shown = Pixels();
        const std::vector<Uint32> spreadStill = render->StillImagePixels();
        const std::uint64_t builds = render->CpuStillBuilds();
        render->InvalidateStaticCache();
        render->SetDirtyRestore(false);
        engine::Backdrop::SetEnabled(display->Renderer(), false);
        world.Render();
        engine::Backdrop::SetEnabled(display->Renderer(), true);
        ASSERT_EQ(render->CpuStillBuilds(), builds + 1);
        EXPECT_FALSE(spreadStill.empty());
        EXPECT_EQ(Compare(render->StillImagePixels(), spreadStill, 0).differing, 0);
        EXPECT_EQ(Compare(Pixels(), shown, 0).differing, 0);
    }
};

class SceneChangeHoldTest : public NewPictureTest, public ::testing::WithParamInterface<Change> {};

TEST_P(SceneChangeHoldTest, TheNewRaceShowsOnlyWhenItsStillImageIsWhole) {
    const Change& change = GetParam();
    world.RegisterScene(MainMenuScene::Name, MainMenuScene::Build);
    world.RegisterScene(GameScene::Name, GameScene::Build);
    PreferencesManager::SetGameTutorialSeen(true);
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
    const int held = FramesUntilShown(before);
    // The scene's first frame at least (nothing of it has started), at most a few.
    EXPECT_GE(held, 1);
    EXPECT_LE(held, 12);
    ASSERT_EQ(render->CpuStillBuilds(), builds + 1) << "the race's image was built on the CPU, once";
    ExpectSameAsBuiltWhole();
}

INSTANTIATE_TEST_SUITE_P(Changes, SceneChangeHoldTest,
                         ::testing::Values(Change{"MenuToPretzel", MainMenuScene::Name, "pretzel"},
                                           Change{"MenuToTangle", MainMenuScene::Name, "tangle"},
                                           Change{"RibbonToStar", "ribbon", "star"},
                                           Change{"TrackRacedAgain", "looper", "looper"}),
                         [](const ::testing::TestParamInfo<Change>& p) { return std::string(p.param.name); });

// Nothing of ours on screen before (the first scene of a run): nothing to
// keep, so the first frame builds the image and shows the race.
// The first race of a new player: the track is placed once the lesson is
// over, in a scene already shown.
TEST_F(NewPictureTest, TheTrackPlacedAfterTheLessonShowsWhole) {
    PreferencesManager::SetActiveTrack(std::string("tangle"));
    PreferencesManager::SetGameTutorialSeen(false);
    world.RegisterScene(GameScene::Name, GameScene::Build);
    world.LoadSceneNow(GameScene::Name);
    Frames(30);
    Game* race = Game::Instance();
    ASSERT_NE(race, nullptr);
    const std::uint64_t builds = render->CpuStillBuilds();  // the themed ground alone
    const std::vector<Uint32> before = Pixels();
    race->PrepareGame();
    EXPECT_LE(FramesUntilShown(before), 12);
    ASSERT_EQ(render->CpuStillBuilds(), builds + 1);
    ExpectSameAsBuiltWhole();
}

TEST_F(NewPictureTest, TheFirstSceneOfARunShowsAtOnce) {
    LoadRace("pretzel");
    Frames(1);
    EXPECT_EQ(render->HeldFrames(), 0u);
    EXPECT_EQ(render->CpuStillBuilds(), 1u);
}

// A screen that lost its pixels (a reset renderer, a window surface made
// anew) has no picture to keep: the next scene shows at once.
TEST_F(NewPictureTest, AfterTheScreenWasLostTheNextSceneShowsAtOnce) {
    LoadRace("ribbon");
    Frames(5);
    SDL_Event reset{};
    reset.type = SDL_RENDER_TARGETS_RESET;
    SDL_PushEvent(&reset);  // the render system's watch sees it as it is pushed
    PreferencesManager::SetActiveTrack(std::string("pretzel"));
    ASSERT_TRUE(world.RequestLoad(GameScene::Name));
    const std::uint64_t held = render->HeldFrames();
    Frames(1);
    EXPECT_EQ(render->HeldFrames(), held);
}

}  // namespace
}  // namespace game::test
