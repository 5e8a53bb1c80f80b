// A frame that changes only part of the screen is drawn only there, from the
// picture the screen already shows: it must look exactly like the same frame
// drawn whole. One screen with a world (a still ground, a car), an interface
// (texts, a button, a carousel strip, a scroll view, see-through cards) and a
// popup; each case changes one thing frame after frame, and every fourth frame
// is compared pixel for pixel with itself drawn whole — after three frames
// drawn in part, so what one of them got wrong would still show.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/Backdrop.h"
#include "engine/render/ScreenPixels.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "tests/engine_ui/UiFixture.h"
#include "tests/support/CaseNames.h"
#include "tests/support/MovingSquareWindow.h"
#include "tests/support/WorldFixture.h"

namespace {

using engine::Color;
using engine::GameObject;

// Checks frames drawn in part in two ways: by their pixels and by the counters the Backdrop keeps
// for each renderer. The fixture builds the world and the interface once; a test then changes
// something, calls Step and lets world.Render draw it. To compare, the pixels on screen are read
// first, then the unchanged scene is rendered again with the Backdrop switched off and read a
// second time. The counters show whether a frame really was drawn in part, which equal pixels
// alone would not prove. The second fixture does the same for a window whose size changes between
// frames.
class PartRedrawTest : public uitest::UiDrawingTest {
protected:
    void SetUp() override {
        UiDrawingTest::SetUp();
        // A fatal failure in the base only returns from the base's own SetUp, so it is asked for
        // here before the display and the world are used.
        if (HasFatalFailure()) return;
        BuildWorld();
        BuildInterface();
    }
    void TearDown() override {
        // Order matters: the objects go first, as the car's sprite uses the texture, and the
        // texture goes before the base tears down the renderer it belongs to. The pointer is still
        // null when SetUp stopped early.
        world.DestroyAll();
        if (carTexture != nullptr) SDL_DestroyTexture(carTexture);
        UiDrawingTest::TearDown();
    }

    void BuildWorld() {
        auto& ground = GameObject::Create("Ground").AddComponent<engine::ShapeRenderer>();
        ground.EditMesh().AddRect({-20, -20, 40, 40}, Color::Hex(0x3A7D44));
        ground.EditMesh().AddRect({-0.8f, -20, 1.6f, 40}, Color::Hex(0x55575C));
        ground.SetStatic(true);
        ground.SetSortingOrder(-10);
        // A car: a see-through texture copied turned, as a shadow is.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 24, 48, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(s, nullptr);
        for (int y = 0; y < s->h; ++y) {
            // Rows are stepped by the pitch, which is in bytes and may be more than 24 * 4 = 96.
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
            // Alpha runs from 120 at the left to 120 + 5 * 23 = 235 at the right, and green from 0
            // to 4 * 47 = 188 downwards. Both stay within a byte, and as the pixels differ across
            // and down, a copy that is shifted or turned wrongly shows.
            for (int x = 0; x < s->w; ++x) row[x] = (static_cast<Uint32>(120 + 5 * x) << 24) | (0xC0u << 16) | (static_cast<Uint32>(4 * y) << 8) | 0x30u;
        }
        carTexture = SDL_CreateTextureFromSurface(display->Renderer(), s);
        // The texture has its own copy of the pixels, so the surface can go.
        SDL_FreeSurface(s);
        ASSERT_NE(carTexture, nullptr);
        SDL_SetTextureBlendMode(carTexture, SDL_BLENDMODE_BLEND);
        car = &GameObject::Create("Car").AddComponent<engine::SpriteRenderer>();
        car->SetTexture(carTexture, {0.3f, 0.6f});
        car->transform().SetPosition({-0.5f, 1.5f});
    }

    engine::Image& Card(const std::string& name, GameObject* parent, float x, float y, float w, float h, Color c, float radius) {
        auto& image = Element(name, parent, x, y, w, h).AddComponent<engine::Image>();
        image.SetColor(c);
        image.SetCornerRadius(radius);
        return image;
    }
    engine::Text& Label(const std::string& name, GameObject* parent, float x, float y, float w, float h, const std::string& text) {
        auto& t = Element(name, parent, x, y, w, h).AddComponent<engine::Text>();
        t.SetText(text);
        t.SetFontSize(56);
        t.SetColor(Color::Hex(0x1E1E28));
        return t;
    }

    void BuildInterface() {
        // At alpha 220 the world shows through the panel, so a redrawn spot under the counter
        // needs the ground, the panel and the text again, in that order.
        GameObject& panel = Card("Panel", nullptr, 540, 260, 1000, 380, Color{250, 250, 255, 220}, 32).gameObject();
        counter = &Label("Counter", &panel, 250, 120, 400, 100, "1000");
        label = &Label("Label", &panel, 500, 270, 900, 100, "Go");
        button = &Card("Button", nullptr, 540, 620, 520, 150, Color::Hex(0xF2A93B), 40).gameObject();
        Label("Caption", button, 260, 75, 480, 100, "Play");
        // A carousel: cards on a strip that moves, cut off by its mask.
        GameObject& window = Element("Carousel", nullptr, 540, 900, 1080, 300);
        window.AddComponent<engine::RectMask>();
        strip = &Element("Strip", &window, 540, 150, 2000, 300);
        // Slides of 300 stand 340 apart, and the strip reaches from -460 to 1540 in a window of
        // 1080. So some are cut by the mask or lie outside it, and moving the strip brings others
        // in.
        for (int i = 0; i < 6; ++i) {
            GameObject& card = Card("Slide" + std::to_string(i), strip, 180.0f + 340.0f * static_cast<float>(i), 150, 300, 260,
                                    Color::Hex(i % 2 == 0 ? 0x4A90D9 : 0xD94A6A), 28)
                                   .gameObject();
            Label("Name", &card, 150, 130, 280, 90, "Track " + std::to_string(i));
        }
        // See-through cards, one of them moving over the other.
        Card("Glass", nullptr, 300, 1200, 400, 200, Color{255, 255, 255, 110}, 24);
        // Covers 270 to 570 across and overlaps the first card, which ends at 500. Where both lie,
        // drawing either of them twice or not at all would change the colour.
        glass = &Card("Moving glass", nullptr, 420, 1260, 300, 160, Color{20, 40, 200, 120}, 60).gameObject();
        // A scroll view of rows.
        GameObject& viewport = Element("Viewport", nullptr, 540, 1600, 900, 400);
        viewport.AddComponent<engine::Image>().SetColor(Color{30, 30, 40, 160});
        scroll = &viewport.AddComponent<engine::ScrollView>();
        GameObject& content = engine::GameObject::Create("Content", &viewport);
        auto& contentRt = content.AddComponent<engine::RectTransform>();
        // Ten rows, 120 apart, make 1200. The viewport shows 400 of them, which leaves 800 to
        // scroll.
        contentRt.SetSizeDelta({0, 1200});
        for (int i = 0; i < 10; ++i) {
            Card("Row" + std::to_string(i), &content, 450, 60.0f + 120.0f * static_cast<float>(i), 860, 100, Color::Hex(0xE8E8EE), 20);
            Label("Row label" + std::to_string(i), &content, 450, 60.0f + 120.0f * static_cast<float>(i), 800, 90,
                  "Row " + std::to_string(i));
        }
        scroll->SetContent(&contentRt);
        // A popup, closed: the backdrop point, a dim, a card fading in.
        popup = &Element("Popup", nullptr, 540, 960, 1080, 1920);
        dim = &popup->AddComponent<engine::Image>();
        dim->SetColor(Color{0, 0, 0, 140});
        dim->SetBackdropPoint(true);
        GameObject& window2 = Card("Window", popup, 540, 800, 800, 600, Color::Hex(0xFAFAFA), 36).gameObject();
        windowGroup = &window2.AddComponent<engine::CanvasGroup>();
        popupCounter = &Label("Coins", &window2, 400, 300, 600, 120, "0");
        // Closed by default, so only the cases that start with OpenPopup draw the dim and its
        // window.
        popup->SetActive(false);
    }

    // The size is asked from the renderer each time, so the buffer fits the output. A row is w * 4
    // bytes, four for each ARGB8888 pixel.
    [[nodiscard]] std::vector<Uint32> Pixels() const {
        int w = 0;
        int h = 0;
        SDL_GetRendererOutputSize(display->Renderer(), &w, &h);
        std::vector<Uint32> px(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
        SDL_RenderReadPixels(display->Renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), w * 4);
        return px;
    }

    // The frame on screen against the same frame drawn whole.
    ::testing::AssertionResult LooksDrawnWhole(const std::string& moment) {
        // Has to be read before the next Render, which draws over the picture being judged.
        const std::vector<Uint32> shown = Pixels();
        engine::Backdrop::SetEnabled(display->Renderer(), false);
        // No Step in between, so the scene is in the same state for both pictures and any
        // difference comes from the way it was drawn.
        world.Render();
        const std::vector<Uint32> whole = Pixels();
        // Switched on again before the comparison, as the loop returns at the first pixel that
        // differs and later frames must draw in part again.
        engine::Backdrop::SetEnabled(display->Renderer(), true);
        int w = 0;
        int h = 0;
        SDL_GetRendererOutputSize(display->Renderer(), &w, &h);
        for (std::size_t i = 0; i < shown.size(); ++i) {
            if (shown[i] != whole[i]) {
                char text[64];
                std::snprintf(text, sizeof text, "is %08X, drawn whole %08X", shown[i], whole[i]);
                // The index is turned back into a position: at a width of 1080, index 2165 is
                // column 5 of row 2.
                return ::testing::AssertionFailure() << moment << ": pixel (" << i % static_cast<std::size_t>(w) << ", "
                                                     << i / static_cast<std::size_t>(w) << ") " << text;
            }
        }
        return ::testing::AssertionSuccess();
    }

public:  // the cases change the scene
    SDL_Texture* carTexture = nullptr;
    engine::SpriteRenderer* car = nullptr;
    engine::Text* counter = nullptr;
    engine::Text* label = nullptr;
    GameObject* button = nullptr;
    GameObject* strip = nullptr;
    GameObject* glass = nullptr;
    engine::ScrollView* scroll = nullptr;
    GameObject* popup = nullptr;
    engine::Image* dim = nullptr;
    engine::CanvasGroup* windowGroup = nullptr;
    engine::Text* popupCounter = nullptr;
};

struct Change {
    const char* name;
    std::function<void(PartRedrawTest&)> before;  // once, then a few frames to settle
    // Called before each frame with its number, 0 to 15.
    std::function<void(PartRedrawTest&, int)> frame;
    bool inPart;  // small enough to be drawn only where it changed
};

class PartRedraw : public PartRedrawTest, public ::testing::WithParamInterface<Change> {};

TEST_P(PartRedraw, LooksLikeTheFrameDrawnWhole) {
    const Change& change = GetParam();
    // Cases without a preparation hold nullptr here, and calling an empty std::function would
    // throw.
    if (change.before) change.before(*this);
    // Opening a popup or showing the scene for the first time changes much of the screen; these
    // frames get that over before the counting starts.
    for (int i = 0; i < 3; ++i) {
        Step();
        world.Render();
    }
    SDL_Renderer* r = display->Renderer();
    const std::uint64_t parts = engine::Backdrop::PartFrames(r);
    for (int i = 0; i < 16; ++i) {
        change.frame(*this, i);
        Step();
        world.Render();
        // Frames 3, 7, 11 and 15, four comparisons in all.
        if (i % 4 == 3) {
            // Stops at the first mismatch, as later frames are drawn on top of the picture that is
            // already wrong.
            ASSERT_TRUE(LooksDrawnWhole(std::string(change.name) + ", frame " + std::to_string(i)));
        }
    }
    if (change.inPart) {
        // Each comparison draws whole, and a frame or two after it; the rest are drawn in part.
        EXPECT_GE(engine::Backdrop::PartFrames(r) - parts, 6u);
    } else {
        EXPECT_EQ(engine::Backdrop::PartFrames(r), parts);
    }
}

void OpenPopup(PartRedrawTest& t) { t.popup->SetActive(true); }

// Every value is worked out from the frame number and not added up, so a frame looks the same
// however often it is drawn. The ranges fit 16 frames: the window's alpha ends at 0.2 + 0.05 * 15
// = 0.95, the dim's at 100 + 6 * 15 = 190, within a byte.
const Change kChanges[] = {
    {"a car moving over the still image", nullptr,
     [](PartRedrawTest& t, int i) {
         t.car->transform().SetPosition({-0.5f + 0.07f * static_cast<float>(i), 1.5f - 0.05f * static_cast<float>(i)});
         t.car->transform().SetRotation(9.0f * static_cast<float>(i));
     },
     true},
    {"a counter ticking", nullptr, [](PartRedrawTest& t, int i) { t.counter->SetText(std::to_string(1000 + 7 * i)); }, true},
    {"a text changing its length", nullptr,
     [](PartRedrawTest& t, int i) { t.label->SetText(i % 2 == 0 ? "Garage and tracks" : "Go"); }, true},
    {"a button pressed and let go", nullptr,
     [](PartRedrawTest& t, int i) { t.button->transform().SetLocalScale(1.0f - 0.03f * static_cast<float>(i % 5)); }, true},
    {"the carousel moving", nullptr,
     [](PartRedrawTest& t, int i) {
         // Anchored positions count upwards while Element counts downwards, so -150 is the height
         // the strip was built at and it only slides sideways, 555 to the left by the last frame.
         t.strip->GetComponent<engine::RectTransform>()->SetAnchoredPosition({540.0f - 37.0f * static_cast<float>(i), -150.0f});
     },
     true},
    {"a scroll view scrolling", nullptr, [](PartRedrawTest& t, int i) { t.scroll->SetScrollPosition(13.0f * static_cast<float>(i)); },
     true},
    {"see-through cards moving over each other", nullptr,
     [](PartRedrawTest& t, int i) {
         // By the last frame the card is centred at 585 and starts at 435, so it still overlaps
         // the other one, which ends at 500.
         t.glass->GetComponent<engine::RectTransform>()->SetAnchoredPosition({420.0f + 11.0f * static_cast<float>(i), -1260.0f});
     },
     true},
    {"a popup's window fading in", OpenPopup,
     [](PartRedrawTest& t, int i) { t.windowGroup->SetAlpha(0.2f + 0.05f * static_cast<float>(i)); }, true},
    {"a popup's counter ticking", OpenPopup, [](PartRedrawTest& t, int i) { t.popupCounter->SetText(std::to_string(5 * i)); }, true},
    {"a car moving behind an open popup", OpenPopup,
     [](PartRedrawTest& t, int i) { t.car->transform().SetPosition({-0.5f + 0.07f * static_cast<float>(i), 1.5f}); }, true},
    // Most of the screen changes: drawn whole.
    {"the dim darkening", OpenPopup,
     [](PartRedrawTest& t, int i) { t.dim->SetColor(Color{0, 0, 0, static_cast<Uint8>(100 + 6 * i)}); }, false},
};

// gtest takes no spaces or apostrophes in test names, so the cases' readable names go through a
// function of their own.
INSTANTIATE_TEST_SUITE_P(Cases, PartRedraw, ::testing::ValuesIn(kChanges), testsupport::CaseName<Change>);

TEST_F(PartRedrawTest, NothingChangingDrawsNothing) {
    SDL_Renderer* r = display->Renderer();
    for (int i = 0; i < 3; ++i) {
        Step();
        world.Render();
    }
    const std::uint64_t still = engine::Backdrop::StillFrames(r);
    const std::uint64_t parts = engine::Backdrop::PartFrames(r);
    for (int i = 0; i < 5; ++i) {
        Step();
        world.Render();
    }
    // All five frames must count as still and none as drawn in part; the check after it makes sure
    // the picture that was kept is the right one.
    EXPECT_EQ(engine::Backdrop::StillFrames(r) - still, 5u);
    EXPECT_EQ(engine::Backdrop::PartFrames(r), parts);
    EXPECT_TRUE(LooksDrawnWhole("still"));
}

// A window resized between frames: the screen is another size, nothing on it
// can be kept, and the frames after draw in part again.
class ResizedWindow : public testsupport::MovingSquareWindow {
protected:
    // The place follows from i, so each new number moves the square and gives the frame something
    // to draw.
    void Frame(int i) {
        mover->transform().SetPosition({0.1f * static_cast<float>(i), 0.0f});
        Step();
        world.Render();
        display->Present();
    }
    [[nodiscard]] std::vector<Uint32> Pixels() const {
        int w = 0;
        int h = 0;
        SDL_GetRendererOutputSize(display->Renderer(), &w, &h);
        std::vector<Uint32> px(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
        SDL_RenderReadPixels(display->Renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), w * 4);
        return px;
    }
    [[nodiscard]] bool LooksDrawnWhole() {
        const std::vector<Uint32> shown = Pixels();
        engine::Backdrop::SetEnabled(display->Renderer(), false);
        world.Render();
        const std::vector<Uint32> whole = Pixels();
        engine::Backdrop::SetEnabled(display->Renderer(), true);
        // Comparing the vectors compares their lengths too, so pictures of different sizes are
        // never equal.
        return shown == whole;
    }

};

TEST_F(ResizedWindow, DrawsTheNewSizeWholeThenInPart) {
    SDL_Renderer* r = display->Renderer();
    for (int i = 0; i < 4; ++i) Frame(i);
    const std::uint64_t parts = engine::Backdrop::PartFrames(r);
    // Without this the check after the resize would prove little: an unchanged count means
    // something only if frames were being drawn in part before.
    EXPECT_GT(parts, 0u);
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(r, &w, &h);
    SDL_SetWindowSize(display->Window(), w - 60, h - 100);
    Frame(4);
    int nw = 0;
    int nh = 0;
    SDL_GetRendererOutputSize(r, &nw, &nh);
    // If the window keeps its size there is nothing to test, so the test stops here.
    ASSERT_NE(nw, w) << "the window did not resize";
    EXPECT_EQ(engine::Backdrop::PartFrames(r), parts) << "the first frame of the new size is drawn whole";
    EXPECT_TRUE(LooksDrawnWhole());
    // The comparison above switched the Backdrop off and on, so the first frames may still be
    // whole; four of them leave time for drawing in part to return.
    for (int i = 5; i < 9; ++i) Frame(i);
    EXPECT_GT(engine::Backdrop::PartFrames(r), parts);
    EXPECT_TRUE(LooksDrawnWhole());
}

TEST_F(ResizedWindow, ResizedAwayAndBackBetweenFramesDrawsWhole) {
    SDL_Renderer* r = display->Renderer();
    for (int i = 0; i < 4; ++i) Frame(i);
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(r, &w, &h);
    // The window's surface is made anew, of the same size as before, holding none of the picture.
    SDL_SetWindowSize(display->Window(), w - 60, h - 100);
    // The surface is fetched at the small size as well, so the one fetched below comes after a
    // real stop at another size.
    ASSERT_NE(engine::ScreenPixels::Surface(r), nullptr);
    SDL_SetWindowSize(display->Window(), w, h);
    SDL_Surface* fresh = engine::ScreenPixels::Surface(r);
    ASSERT_NE(fresh, nullptr);
    // Fresh memory could by chance still hold the old pixels. Filled with opaque black, it cannot
    // pass for the picture from before.
    SDL_FillRect(fresh, nullptr, 0xFF000000u);
    const std::uint64_t parts = engine::Backdrop::PartFrames(r);
    // Only the square moves and the size is the same as before, so neither gives a reason to draw
    // whole; the new surface alone must do it.
    Frame(4);
    EXPECT_EQ(engine::Backdrop::PartFrames(r), parts);
    // Had only the square's surroundings been drawn, the rest would still be the black filled in
    // above, unlike the whole frame.
    EXPECT_TRUE(LooksDrawnWhole());
}

}  // namespace
