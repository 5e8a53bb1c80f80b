// The picture behind a popup kept from frame to frame must look exactly like
// the scene drawn whole: one world drawn onto two screens, one keeping the
// backdrop and one drawing every frame, compared pixel by pixel — while the
// scene is still, and in the very frame something behind the dim changes;
// likewise a still scene without a popup, whose frames draw nothing.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Backdrop.h"
#include "engine/render/Painter.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/ui/UiPainter.h"
#include "tests/engine_render/RenderFixture.h"
#include "tests/support/CaseNames.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

constexpr int kW = 200;
constexpr int kH = 400;

// A picture in an off-screen image (one per screen: textures belong to their renderer),
// drawn again in place when its colour changes; optionally redrawn during the frame itself.
class PictureRenderer : public engine::Renderer {
public:
    Color colour = Color::Hex(0xE0A000);
    bool redrawWhileDrawing = false;

    void Draw(engine::RenderContext& ctx) override {
        SDL_Renderer* r = ctx.painter.Sdl();
        auto& slot = images_[r];
        if (!slot.image) slot.image = engine::RenderTexture::Create(r, 40, 40);
        if (!slot.image) return;
        if (!(slot.drawn == colour) || redrawWhileDrawing) {
            slot.image->Begin();
            ctx.painter.Clear(colour);
            slot.image->End();
            slot.drawn = colour;
        }
        ctx.painter.DrawTexture(slot.image->Texture(), {20, 300, 40, 40});
    }
    // Between frames, as a thumbnail made during an update would be.
    void RedrawNow(Color c) {
        colour = c;
        for (auto& [renderer, slot] : images_) {
            engine::Painter painter(renderer);
            slot.image->Begin();
            painter.Clear(c);
            slot.image->End();
            slot.drawn = c;
        }
    }

private:
    struct Slot {
        std::unique_ptr<engine::RenderTexture> image;
        Color drawn{};
    };
    std::map<SDL_Renderer*, Slot> images_;
};

// A popup: the backdrop point, the dim over everything, then a card on top.
class PopupRenderer : public engine::Renderer {
public:
    bool open = true;
    engine::Rect card{40, 120, 120, 160};
    Color dim = Color{0, 0, 0, 140};
    bool clipTheDim = false;

    PopupRenderer() { SetSortingLayer(engine::SortingLayers::Interface); }

    void Draw(engine::RenderContext& ctx) override {
        if (!open) return;
        SDL_Renderer* r = ctx.painter.Sdl();
        {
            engine::UiPainter ui(r);
            ui.BackdropHere();
            if (clipTheDim) ui.SetClip(engine::Rect{0, 100, kW, 200});
            // The dim as a popup draws it: a translucent fill straight into the screen.
            ui.FillRoundedRect(engine::Affine2{}, {0, 0, kW, kH}, 0.0f, dim);
            ui.SetClip(std::nullopt);
        }
        ctx.painter.FillRect(card, Color::Hex(0xF4F4F4));
        const std::vector<SDL_Vertex> badge = {{{100, 150}, {200, 40, 40, 255}, {0, 0}},
                                               {{120, 190}, {200, 40, 40, 255}, {0, 0}},
                                               {{80, 190}, {200, 40, 40, 255}, {0, 0}}};
        ctx.painter.Triangles(badge, {}, true);
    }
};

class BackdropTest : public rendertest::RenderTest {
protected:
    BackdropTest()
        : RenderTest(kW, kH), whole(rendertest::MakeDisplay(kW, kH)), wholeRender(world.AddSystem<engine::RenderSystem>(*whole)) {
        engine::Backdrop::SetEnabled(whole->Renderer(), false);
        engine::Backdrop::SetEnabled(display->Renderer(), true);
        ground = &Shape("Ground", {0, 0}, 20.0f, Color::Hex(0x3A7D44), -10, true);
        mover = &Shape("Mover", {0, 0}, 0.6f, Color{0x20, 0x50, 0xE0, 200}, 0, false);
        picture = &GameObject::Create("Picture").AddComponent<PictureRenderer>();
        popup = &GameObject::Create("Popup").AddComponent<PopupRenderer>();
    }

    engine::ShapeRenderer& Shape(const char* name, Vec2 at, float half, Color c, int order, bool isStatic) {
        auto& s = GameObject::Create(name).AddComponent<engine::ShapeRenderer>();
        s.transform().SetPosition(at);
        s.EditMesh().AddRect({-half, -half, 2 * half, 2 * half}, c);
        s.SetSortingOrder(order);
        s.SetStatic(isStatic);
        return s;
    }

    static std::vector<Uint32> Pixels(SDL_Renderer* r) {
        std::vector<Uint32> px(static_cast<std::size_t>(kW) * kH);
        SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), kW * 4);
        return px;
    }

    // Draws a frame on both screens; the kept one must match the whole one exactly.
    ::testing::AssertionResult FrameMatches(const std::string& moment) {
        Step();
        world.Render();
        const std::vector<Uint32> kept = Pixels(display->Renderer());
        const std::vector<Uint32> drawn = Pixels(whole->Renderer());
        for (std::size_t i = 0; i < kept.size(); ++i) {
            if (kept[i] != drawn[i]) {
                char text[64];
                std::snprintf(text, sizeof text, "is %08X, drawn whole %08X", kept[i], drawn[i]);
                return ::testing::AssertionFailure() << moment << ": pixel (" << i % kW << ", " << i / kW << ") " << text;
            }
        }
        return ::testing::AssertionSuccess();
    }

    [[nodiscard]] std::uint64_t Kept() const { return engine::Backdrop::FramesKept(display->Renderer()); }
    [[nodiscard]] std::uint64_t Still() const { return engine::Backdrop::StillFrames(display->Renderer()); }

public:  // the cases change the scene
    std::unique_ptr<engine::Display> whole;
    engine::RenderSystem& wholeRender;
    engine::ShapeRenderer* ground = nullptr;
    engine::ShapeRenderer* mover = nullptr;
    PictureRenderer* picture = nullptr;
    PopupRenderer* popup = nullptr;
};

TEST_F(BackdropTest, AStillSceneIsKeptAndLooksTheSame) {
    for (int i = 0; i < 6; ++i) ASSERT_TRUE(FrameMatches("still frame " + std::to_string(i)));
    // The first frame draws and keeps the picture, the rest put it back.
    EXPECT_EQ(Kept(), 5u);
    EXPECT_EQ(engine::Backdrop::FramesKept(whole->Renderer()), 0u);
}

struct Change {
    const char* name;
    std::function<void(BackdropTest&)> apply;
    bool stillAfter;  // the scene stays as changed: the picture is kept again
};

class BackdropChange : public BackdropTest, public ::testing::WithParamInterface<Change> {};

TEST_P(BackdropChange, ShowsInItsOwnFrame) {
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(FrameMatches("before"));
    ASSERT_GT(Kept(), 0u);
    GetParam().apply(*this);
    ASSERT_TRUE(FrameMatches(std::string(GetParam().name) + ", first frame"));
    const std::uint64_t before = Kept();
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(FrameMatches(std::string(GetParam().name) + ", after"));
    if (GetParam().stillAfter) {
        EXPECT_GT(Kept(), before);
    }
}

const Change kChanges[] = {
    {"something behind moves", [](BackdropTest& t) { t.mover->transform().SetPosition({0.5f, 0.3f}); }, true},
    {"a picture redrawn in place while drawing", [](BackdropTest& t) { t.picture->colour = Color::Hex(0x20C0C0); }, true},
    {"a picture redrawn in place between frames", [](BackdropTest& t) { t.picture->RedrawNow(Color::Hex(0xC020C0)); }, true},
    {"the still image changes",
     [](BackdropTest& t) {
         t.ground->EditMesh() = engine::Mesh2D{};
         t.ground->EditMesh().AddRect({-20, -20, 40, 40}, Color::Hex(0x7D3A44));
         t.ground->MarkChanged();
     },
     true},
    {"the dim darkens", [](BackdropTest& t) { t.popup->dim = Color{0, 0, 0, 200}; }, true},
    {"the dim is clipped", [](BackdropTest& t) { t.popup->clipTheDim = true; }, true},
    {"the popup closes", [](BackdropTest& t) { t.popup->open = false; }, false},
    {"drawing off screen during the frame", [](BackdropTest& t) { t.picture->redrawWhileDrawing = true; }, false},
    // Drawn over the kept picture: where it no longer draws, the picture must come back.
    {"the card shrinks", [](BackdropTest& t) { t.popup->card = {70, 160, 60, 60}; }, true},
};

INSTANTIATE_TEST_SUITE_P(Cases, BackdropChange, ::testing::ValuesIn(kChanges), testsupport::CaseName<Change>);

TEST_F(BackdropTest, TurnedOffEveryFrameDraws) {
    engine::Backdrop::SetEnabled(display->Renderer(), false);
    const std::uint64_t still = Still();
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(FrameMatches("turned off"));
    EXPECT_EQ(Kept(), 0u);
    EXPECT_EQ(Still(), still);
}

// Without a popup the whole frame is the picture: a frame that would draw the
// same draws nothing, and any change still shows in its own frame.
class StillFrameChange : public BackdropTest, public ::testing::WithParamInterface<Change> {};

TEST_P(StillFrameChange, ShowsInItsOwnFrame) {
    popup->open = false;
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(FrameMatches("still"));
    EXPECT_EQ(Kept(), 0u);
    EXPECT_GE(Still(), 2u) << "the third still frame on draws nothing";
    GetParam().apply(*this);
    const std::uint64_t before = Still();
    ASSERT_TRUE(FrameMatches(std::string(GetParam().name) + ", first frame"));
    EXPECT_EQ(Still(), before) << "the changed frame is drawn";
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(FrameMatches(std::string(GetParam().name) + ", after"));
    if (GetParam().stillAfter) {
        EXPECT_GT(Still(), before);
    } else {
        EXPECT_EQ(Still(), before);
    }
}

const Change kSceneChanges[] = {
    {"something moves", [](BackdropTest& t) { t.mover->transform().SetPosition({0.5f, 0.3f}); }, true},
    {"a picture redrawn in place between frames", [](BackdropTest& t) { t.picture->RedrawNow(Color::Hex(0xC020C0)); }, true},
    {"the still image changes",
     [](BackdropTest& t) {
         t.ground->EditMesh() = engine::Mesh2D{};
         t.ground->EditMesh().AddRect({-20, -20, 40, 40}, Color::Hex(0x7D3A44));
         t.ground->MarkChanged();
     },
     true},
    {"a popup opens", [](BackdropTest& t) { t.popup->open = true; }, false},
    {"drawing off screen during the frame", [](BackdropTest& t) { t.picture->redrawWhileDrawing = true; }, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, StillFrameChange, ::testing::ValuesIn(kSceneChanges), testsupport::CaseName<Change>);

}  // namespace
