// The still image is built on the CPU when its static renderers draw only
// shapes; a static renderer that draws a texture sends the whole image back
// through SDL. Either way the screen shows what SDL alone would draw.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <memory>
#include <ostream>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh2D.h"
#include "engine/render/Painter.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/engine_render/RenderFixture.h"

namespace {

using engine::Color;
using engine::GameObject;

// Draws through the painter straight: rectangles, a rounded box, a line, a
// see-through disc and ring, and maybe a texture.
class PaintedBackdrop : public engine::Renderer {
public:
    explicit PaintedBackdrop(SDL_Texture* t) : texture(t) {
        SetStatic(true);
        SetSortingOrder(-10);
    }
    void Draw(engine::RenderContext& ctx) override {
        ctx.painter.FillRectGradient({0, 0, 200, 120}, Color::Hex(0x304050), Color::Hex(0x102030));
        ctx.painter.FillRoundedRect({20, 140, 120, 60}, 12, Color::Hex(0xE0C060, 160));
        const engine::Vec2 line[3] = {{10, 300}, {100, 250}, {190, 330}};
        ctx.painter.DrawPolyline(line, 6, Color::Hex(0xFFFFFF, 200));
        ctx.painter.FillCircle({150, 250}, 30, Color::Hex(0x40E0FF, 140));
        ctx.painter.FillRing({60, 360}, 10, 25, Color::Hex(0xFF8040, 100));
        if (texture != nullptr) ctx.painter.DrawTexture(texture, {120, 20, 40, 40});
    }
    SDL_Texture* texture;
};

struct Scene {
    const char* name;
    bool texturePainted;  // the backdrop also draws a texture
    bool textureSprite;   // a static sprite shows a texture
    bool onCpu;           // so the image is built on the CPU
};

void PrintTo(const Scene& scene, std::ostream* os) { *os << scene.name; }

class StillImageOnCpu : public rendertest::RenderTest, public ::testing::WithParamInterface<Scene> {
protected:
    void SetUp() override {
        auto& cam = GameObject::Create("Camera").AddComponent<engine::Camera>();
        cam.SetOrthographicSize(5);
        cam.SetBackgroundColor(Color::Hex(0x204060));
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(surface, nullptr);
        SDL_FillRect(surface, nullptr, 0xFFFF00FFu);
        texture = SDL_CreateTextureFromSurface(display->Renderer(), surface);
        SDL_FreeSurface(surface);
        ASSERT_NE(texture, nullptr);
    }
    void TearDown() override { SDL_DestroyTexture(texture); }

    [[nodiscard]] std::vector<Uint32> Screen() const {
        std::vector<Uint32> px(200 * 400);
        SDL_RenderReadPixels(display->Renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), 200 * 4);
        return px;
    }

    SDL_Texture* texture = nullptr;
};

TEST_P(StillImageOnCpu, LooksAsSdlDrawsIt) {
    const Scene& scene = GetParam();
    auto& shapes = GameObject::Create("Shapes").AddComponent<engine::ShapeRenderer>();
    shapes.EditMesh().AddRect({-1, -1, 2, 2}, Color::Hex(0x00C000));
    shapes.EditMesh().AddCircle({0.5f, 0.5f}, 0.8f, Color::Hex(0xFF2020, 120));
    shapes.SetStatic(true);
    GameObject::Create("Backdrop").AddComponent<PaintedBackdrop>(scene.texturePainted ? texture : nullptr);
    if (scene.textureSprite) {
        auto& sprite = GameObject::Create("Sprite").AddComponent<engine::SpriteRenderer>();
        sprite.SetTexture(texture, {1, 1});
        sprite.transform().SetPosition({0.5f, 3.5f});  // pixels 100..140 x 40..80
        sprite.SetStatic(true);
        sprite.SetSortingOrder(5);
    }
    Draw();
    EXPECT_EQ(render.StaticRebuilds(), 1u);
    EXPECT_EQ(render.CpuStillBuilds(), scene.onCpu ? 1u : 0u);
    if (scene.texturePainted) {
        EXPECT_TRUE(rendertest::ColourIs(Pixel(140, 40), Color::Hex(0xFF00FF)));
    }
    if (scene.textureSprite) {
        EXPECT_TRUE(rendertest::ColourIs(Pixel(120, 60), Color::Hex(0xFF00FF)));
    }
    const std::vector<Uint32> first = Screen();

    render.SetCpuStillImage(false);
    Draw();
    EXPECT_EQ(render.StaticRebuilds(), 2u);
    const std::vector<Uint32> bySdl = Screen();
    // Edges of shapes may lie a pixel apart (SDL drops the fraction of each position).
    int differing = 0;
    for (std::size_t i = 0; i < first.size(); ++i) differing += first[i] != bySdl[i] ? 1 : 0;
    EXPECT_LE(differing, scene.onCpu ? 600 : 0);
    EXPECT_LT(differing, 200 * 400 / 100);
}

INSTANTIATE_TEST_SUITE_P(Scenes, StillImageOnCpu,
                         ::testing::Values(Scene{"shapes", false, false, true}, Scene{"paintedTexture", true, false, false},
                                           Scene{"textureSprite", false, true, false}),
                         [](const ::testing::TestParamInfo<Scene>& scene) { return std::string(scene.param.name); });

}  // namespace
