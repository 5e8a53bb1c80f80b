// A software window is shown only where frames changed. The window is played
// here by a copy that gets only the rectangles each present hands over, as a
// window system would: it must always show what the screen holds.
#include "engine/render/PresentArea.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Display.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ScreenPixels.h"
#include "engine/render/ShapeRenderer.h"
#include "tests/support/MovingSquareWindow.h"
#include "tests/support/WorldFixture.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::PresentArea;
using Shown = engine::PresentArea::Shown;

// Plays the window system. The member named window is a copy of what a user would see, and Frame
// updates it only through the rectangles of the last present. An area that changed on the screen
// but was not handed over therefore stays stale in the copy, and WindowShowsScreen turns false.
class WindowPresent : public testsupport::MovingSquareWindow {
protected:
    [[nodiscard]] bool WindowServes() const override { return PresentArea::Watched(display->Renderer()); }

    [[nodiscard]] SDL_Renderer* R() const { return display->Renderer(); }
    // Fetched anew on each call because SDL replaces the window surface when the window changes
    // size; a pointer kept across a resize would dangle.
    [[nodiscard]] SDL_Surface* Surface() const { return SDL_GetWindowSurface(display->Window()); }

    // What the screen holds now, row by row.
    [[nodiscard]] std::vector<Uint32> ScreenNow() const {
        SDL_Surface* s = Surface();
        std::vector<Uint32> px(static_cast<std::size_t>(s->w) * static_cast<std::size_t>(s->h));
        for (int y = 0; y < s->h; ++y) {
            // Rows are copied one at a time because pitch counts bytes and may include padding
            // after the last pixel. The result is packed, so pixel (x, y) sits at y * w + x.
            std::memcpy(px.data() + static_cast<std::size_t>(y) * s->w, static_cast<const Uint8*>(s->pixels) + y * s->pitch,
                        static_cast<std::size_t>(s->w) * 4);
        }
        return px;
    }

    // The window lost its picture: what it shows is anything.
    void ScrambleWindow() {
        // Takes the current surface size and fills the copy with magenta, so only a present that
        // hands over the whole window can make it match the screen again.
        SDL_Surface* s = Surface();
        windowW = s->w;
        window.assign(static_cast<std::size_t>(s->w) * static_cast<std::size_t>(s->h), 0xFFFF00FFu);
    }

    // Runs one full frame and then feeds the copy. The screen is read after Present, so the
    // rectangles and the pixels belong to the same frame.
    void Frame() {
        world.Step(kDt);
        world.Render();
        display->Present();
        // The window takes what was handed to it, and only that.
        const std::vector<Uint32> screen = ScreenNow();
        SDL_Surface* s = Surface();
        // The pixel count alone cannot show every resize: 200 x 400 and 400 x 200 both hold 80000
        // pixels but lay out their rows differently, so the width is compared too. The first frame
        // also lands here, as the copy starts empty.
        if (window.size() != screen.size() || windowW != s->w) ScrambleWindow();
        for (const SDL_Rect& a : PresentArea::LastRects(R())) {
            for (int y = a.y; y < a.y + a.h; ++y) {
                // Offsets count pixels, not bytes. With a width of 200, the rectangle {10, 2, 5,
                // 3} starts at 410 and copies 5 pixels in each of rows 2 to 4. Nothing is clipped
                // here, so rectangles must lie inside the surface.
                const std::size_t at = static_cast<std::size_t>(y) * s->w + a.x;
                std::memcpy(window.data() + at, screen.data() + at, static_cast<std::size_t>(a.w) * 4);
            }
        }
    }

    [[nodiscard]] bool WindowShowsScreen() const { return window == ScreenNow(); }

    // Sums the areas, so pixels shared by overlapping rectangles count more than once.
    [[nodiscard]] long long HandedPixels() const {
        long long n = 0;
        for (const SDL_Rect& a : PresentArea::LastRects(R())) n += static_cast<long long>(a.w) * a.h;
        return n;
    }

    void PushWindowEvent(Uint8 event, Uint32 windowId) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        e.window.windowID = windowId;
        // SDL calls event watchers during the push itself. The flush then empties the queue of
        // window events, so none is left over for a later case.
        SDL_PushEvent(&e);
        SDL_FlushEvent(SDL_WINDOWEVENT);
    }

    std::vector<Uint32> window;
    int windowW = 0;
    float moverX = 0.0f;
};

struct PresentCase {
    std::string name;
    std::function<void()> between;  // happens between two frames
    Shown expected;
};

// The cases share one display and run in order, so each starts from the state the one before left,
// including its window size. The extra still frame at the end of each case settles the screen for
// the next.
TEST_F(WindowPresent, HandsTheWindowOnlyWhatItLost) {
    // Window events carry an id. The table sends ours + 1 to check that an event for a different
    // window causes no redraw of this one.
    const Uint32 ours = SDL_GetWindowID(display->Window());
    const std::vector<PresentCase> cases = {
        {"still frame", [] {}, Shown::Nothing},
        {"car moving", [this] { mover->transform().SetPosition({moverX += 0.4f, 0.0f}); }, Shown::Part},
        {"exposed", [this, ours] { ScrambleWindow(); PushWindowEvent(SDL_WINDOWEVENT_EXPOSED, ours); }, Shown::Whole},
        {"shown again", [this, ours] { ScrambleWindow(); PushWindowEvent(SDL_WINDOWEVENT_SHOWN, ours); }, Shown::Whole},
        {"restored", [this, ours] { ScrambleWindow(); PushWindowEvent(SDL_WINDOWEVENT_RESTORED, ours); }, Shown::Whole},
        {"another window exposed", [this, ours] { PushWindowEvent(SDL_WINDOWEVENT_EXPOSED, ours + 1); }, Shown::Nothing},
        {"render reset",
         [this] {
             ScrambleWindow();
             SDL_Event e{};
             e.type = SDL_RENDER_TARGETS_RESET;
             SDL_PushEvent(&e);
             SDL_FlushEvent(SDL_RENDER_TARGETS_RESET);
         },
         Shown::Whole},
        {"resized",
         [this] {
             int w = 0;
             int h = 0;
             SDL_GetWindowSize(display->Window(), &w, &h);
             // No scramble is needed here: Frame sees the new size and scrambles the copy itself.
             SDL_SetWindowSize(display->Window(), w - 40, h - 80);
         },
         Shown::Whole},
        {"resized away and back",
         [this] {
             int w = 0;
             int h = 0;
             SDL_GetWindowSize(display->Window(), &w, &h);
             SDL_SetWindowSize(display->Window(), w - 40, h - 80);
             (void)Surface();
             // The size is back to its old value before the next Frame, whose size check then
             // finds no difference. That is why this case scrambles the copy by hand.
             SDL_SetWindowSize(display->Window(), w, h);
             ScrambleWindow();
         },
         Shown::Whole},
        {"drawn at once, outside a frame",
         [this] {
             // A draw whose place is not followed: the present cannot leave any of the window out.
             world.Render();
             display->painter().FillRect({10, 10, 30, 30}, Color::Hex(0xFFFFFF));
         },
         Shown::Whole},
    };
    for (int i = 0; i < 3; ++i) Frame();
    ASSERT_EQ(PresentArea::LastShown(R()), Shown::Nothing) << "a still screen settles";
    for (const PresentCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A copy of the pixels, not a pointer to the surface, so it survives the redraw in Frame.
        const std::vector<Uint32> before = ScreenNow();
        c.between();
        Frame();
        EXPECT_EQ(PresentArea::LastShown(R()), c.expected);
        EXPECT_TRUE(WindowShowsScreen()) << "the window misses part of the frame";
        if (c.expected == Shown::Nothing) {
            EXPECT_EQ(HandedPixels(), 0);
        }
        if (c.expected == Shown::Part) {
            EXPECT_NE(before, ScreenNow()) << "the case changed nothing";
            // On a 200 x 400 surface, for example, at most 7999 pixels may be handed over.
            EXPECT_LT(HandedPixels(), Surface()->w * Surface()->h / 10) << "a small move hands a small area";
        }
        // And the frame after, with nothing changing, hands nothing.
        Frame();
        EXPECT_EQ(PresentArea::LastShown(R()), Shown::Nothing);
        EXPECT_TRUE(WindowShowsScreen());
    }
}

TEST_F(WindowPresent, AMovingCarKeepsTheWindowTrueFrameAfterFrame) {
    Frame();
    // The counter runs on across presents, so the loop is measured from this baseline.
    const std::uint64_t parts = PresentArea::PartPresents(R());
    for (int i = 0; i < 40; ++i) {
        // Moving, then still, then moving back: old places must be handed too.
        const float x = i < 15 ? 0.15f * static_cast<float>(i) : i < 25 ? 2.1f : 2.1f - 0.2f * static_cast<float>(i - 25);
        // x climbs to 2.1 at i = 14, holds to i = 24 and falls to -0.7 at i = 39. y cycles from 0
        // to 0.6 throughout, so the square still shifts vertically while x holds.
        mover->transform().SetPosition({x, 0.1f * static_cast<float>(i % 7)});
        Frame();
        ASSERT_TRUE(WindowShowsScreen()) << "frame " << i;
    }
    // Handing over the whole window each time would also keep the copy true; this demands partial
    // presents in more than half of the 40 frames.
    EXPECT_GT(PresentArea::PartPresents(R()), parts + 20);
}

}  // namespace
