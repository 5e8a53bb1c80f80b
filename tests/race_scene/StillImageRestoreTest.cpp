// The race screen drawn by putting back only the damaged tiles of the still
// image (ground and road), and behind a popup by putting back the kept picture
// of the scene whenever it stays still, looks the same as the screen drawn whole: the real race
// scene with its display, compared pixel by pixel at the moments that draw the
// most — the countdown, cars and brake marks, the pause popup over the race,
// and the race after the popup closed.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Backdrop.h"
#include "game/race/display/GameUI.h"
#include "game/race/scene/Game.h"
#include "tests/race_scene/RaceScreenFixture.h"

namespace game::test {
namespace {

class StillImageRestoreTest : public RaceScreenTest {
protected:
    // This frame drawn again over the whole still image must match what the tiles gave.
    ::testing::AssertionResult SameAsFullRedraw(const char* moment) {
        const std::vector<Uint32> restored = Pixels();
        render->SetDirtyRestore(false);
        engine::Backdrop::SetEnabled(display->Renderer(), false);
        world.Render();
        const std::vector<Uint32> full = Pixels();
        render->SetDirtyRestore(true);
        engine::Backdrop::SetEnabled(display->Renderer(), true);
        const PixelDifference d = Compare(restored, full, 2);
        // A small tolerance: nothing may be left behind from an earlier frame.
        if (d.differing <= PixelCount() / 2000) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << moment << ": " << d.differing << " pixels differ, by up to " << d.worst;
    }
};

TEST_F(StillImageRestoreTest, TilesPutBackMatchTheWholeImageThroughARace) {
    LoadRace("cloverleaf");
    Frames(2);
    Game* race = Game::Instance();
    ASSERT_NE(race, nullptr);

    Frames(60);  // "3" and "2"
    EXPECT_TRUE(SameAsFullRedraw("countdown"));
    Frames(150);
    race->ReleaseCar();
    const std::uint64_t parts = engine::Backdrop::PartFrames(display->Renderer());
    Frames(60 * 12);  // cars out, some held: brake marks behind them
    ASSERT_GE(race->CarsCount(), 2);
    EXPECT_GT(engine::Backdrop::PartFrames(display->Renderer()), parts) << "race frames draw only where cars and the display changed";
    EXPECT_TRUE(SameAsFullRedraw("cars"));

    engine::GameObject* hud = world.Find("GameUI");
    ASSERT_NE(hud, nullptr);
    GameUI* ui = hud->GetComponent<GameUI>();
    ASSERT_NE(ui, nullptr);
    ui->OpenSettings();
    Frames(10);
    EXPECT_TRUE(SameAsFullRedraw("popup opening"));
    Frames(60);
    EXPECT_TRUE(SameAsFullRedraw("popup open"));
    ui->CloseSettings();
    Frames(60);
    EXPECT_TRUE(SameAsFullRedraw("after the popup"));
    EXPECT_GT(render->RestoredPixels(), 0u);
}

}  // namespace
}  // namespace game::test
