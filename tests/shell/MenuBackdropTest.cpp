// The real main menu behind an open popup: kept as one picture while it stays
// still, and that picture looks exactly like the menu drawn whole; once the
// popup closes the menu is drawn whole again. Likewise the menu while its
// carousel glides, drawn only where it changed.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/anim/AnimatorSystem.h"
#include "engine/core/Paths.h"
#include "engine/input/Input.h"
#include "engine/render/Backdrop.h"
#include "engine/render/Display.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiSystem.h"
#include "game/persistence/PreferencesManager.h"
#include "game/scenes/ShellScenes.h"
#include "game/shell/MainMenu.h"
#include "game/ui/menus/StandardTrackSlide.h"
#include "game/ui/menus/TracksCarousel.h"
#include "tests/support/DataDirFixture.h"
#include "tests/support/HeadlessDisplay.h"

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

// Builds the real menu scene with input, UI, animation and rendering on a display without a
// window, so that drawn frames can be read back and compared.
class MenuBackdropTest : public testsupport::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        engine::Paths::SetContentDir(LANELOOP_TEST_CONTENT_DIR);
        // Marks the tutorial as seen, the age as given and the location as fetched before the
        // scene is built, so the menu opens as it would for a returning player.
        game::PreferencesManager::SetGarageTutorialSeen(true);
        game::PreferencesManager::SetAge(30);
        game::PreferencesManager::SetGeolocationFetched(true);
        display = testsupport::HeadlessDisplay(kWidth, kHeight);
        ASSERT_NE(display, nullptr);
        world.AddSystem<engine::InputSystem>();
        engine::UiSystem::Of(world);
        engine::AnimatorSystem::Of(world);
        world.AddSystem<engine::RenderSystem>(*display);
        world.RegisterScene(game::MainMenuScene::Name, game::MainMenuScene::Build);
    }
    void TearDown() override {
        // The objects go while the display still exists, because the render system was built on a
        // reference to it.
        world.DestroyAll();
        display.reset();
        GameTest::TearDown();
    }
    // Each round both updates and draws. Stepping alone would never give the backdrop a frame to
    // keep.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            Step();
            world.Render();
        }
    }
    [[nodiscard]] std::vector<Uint32> Pixels() const {
        std::vector<Uint32> px(static_cast<std::size_t>(kWidth) * kHeight);
        // The last argument is the length of a row in bytes: 540 pixels of 4 bytes each, 2160.
        SDL_RenderReadPixels(display->Renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), kWidth * 4);
        return px;
    }
    // The frame on screen, then the same frame drawn whole: not one pixel apart.
    [[nodiscard]] int PixelsApartFromWhole() {
        // Read before anything is drawn again. No update runs between the two pictures, so nothing
        // moves and a difference can only come from how the frame was drawn.
        const std::vector<Uint32> shown = Pixels();
        engine::Backdrop::SetEnabled(display->Renderer(), false);
        world.Render();
        const std::vector<Uint32> whole = Pixels();
        // Switched back on so that later frames can be kept again.
        engine::Backdrop::SetEnabled(display->Renderer(), true);
        int apart = 0;
        for (std::size_t i = 0; i < shown.size(); ++i) apart += shown[i] != whole[i] ? 1 : 0;
        return apart;
    }

    std::unique_ptr<engine::Display> display;
};

TEST_F(MenuBackdropTest, TheStillMenuBehindAPopupIsKeptAndLooksTheSame) {
    world.LoadSceneNow(game::MainMenuScene::Name);
    Frames(30);
    game::MainMenu* menu = game::MainMenu::Instance();
    ASSERT_NE(menu, nullptr);
    game::StandardTrackSlide* locked = nullptr;
    // The carousel can hold other kinds of slide, for which the cast gives null. The first
    // standard track with a price above 0 is taken, as it has something to unlock.
    for (auto* slide : menu->GetTracksCarousel()->Slides()) {
        auto* standard = dynamic_cast<game::StandardTrackSlide*>(slide);
        if (standard != nullptr && standard->GetTrack().price > 0) {
            locked = standard;
            break;
        }
    }
    ASSERT_NE(locked, nullptr);
    locked->UnlockTrack();
    Frames(60);  // opened, then still
    const std::uint64_t kept = engine::Backdrop::FramesKept(display->Renderer());
    // Asks for at least 11 kept frames rather than all 60, because the picture still changes while
    // the popup opens.
    EXPECT_GT(kept, 10u);
    EXPECT_EQ(PixelsApartFromWhole(), 0);
    // The comparison switched the backdrop off and on. Five more frames must raise the count
    // again, which shows that keeping resumes afterwards.
    Frames(5);
    EXPECT_GT(engine::Backdrop::FramesKept(display->Renderer()), kept);
    EXPECT_EQ(PixelsApartFromWhole(), 0);
}

// The carousel gliding between tracks: frames drawn only where it moved, and
// each of them exactly the menu drawn whole.
TEST_F(MenuBackdropTest, TheGlidingCarouselIsDrawnWhereItMovesAndLooksTheSame) {
    world.LoadSceneNow(game::MainMenuScene::Name);
    Frames(30);
    game::TracksCarousel* carousel = game::MainMenu::Instance()->GetTracksCarousel();
    ASSERT_NE(carousel, nullptr);
    const std::uint64_t parts = engine::Backdrop::PartFrames(display->Renderer());
    int moving = 0;
    for (int target : {3, 1}) {
        carousel->SetCenter(target, true);
        for (int i = 0; i < 12; ++i) {
            moving += carousel->Moving() ? 1 : 0;
            Frames(4);
            ASSERT_EQ(PixelsApartFromWhole(), 0) << "towards " << target << ", frame " << 4 * i;
        }
    }
    EXPECT_GT(moving, 4);
    EXPECT_GT(engine::Backdrop::PartFrames(display->Renderer()), parts);
}

}  // namespace
