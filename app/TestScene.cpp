#include "app/TestScene.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/render/Painter.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"

namespace app {
namespace {

using engine::Color;
using engine::Vec2;

class Backdrop : public engine::Renderer {
public:
    void Draw(engine::RenderContext& ctx) override {
        const auto w = static_cast<float>(ctx.width);
        const auto h = static_cast<float>(ctx.height);
        ctx.painter.FillRectGradient({0, 0, w, h}, Color::Hex(0x2B3A67), Color::Hex(0x0F1423));
        for (int i = 0; i < 6; ++i) {
            const float y = h * (0.15f + 0.14f * static_cast<float>(i));
            ctx.painter.DrawLine({w * 0.08f, y}, {w * 0.92f, y}, w * 0.006f, Color::Hex(0xFFFFFF, 18));
        }
    }
};

// A car-like rounded block that a routine drives round an ellipse.
class Spinner : public engine::Renderer {
public:
    void Start() override { StartRoutine(Drive()); }

    void Draw(engine::RenderContext& ctx) override {
        const auto w = static_cast<float>(ctx.width);
        const auto h = static_cast<float>(ctx.height);
        const Vec2 c{w * (0.5f + 0.3f * std::cos(phase_)), h * (0.5f + 0.25f * std::sin(phase_))};
        const float size = w * 0.12f;
        const Vec2 half{size * 0.5f, size * 0.28f};
        Vec2 corners[4] = {{-half.x, -half.y}, {half.x, -half.y}, {half.x, half.y}, {-half.x, half.y}};
        for (auto& p : corners) p = c + p.Rotated(angle_);
        ctx.painter.FillCircle(c + Vec2{size * 0.06f, size * 0.08f}, size * 0.55f, Color::Hex(0x000000, 60));
        ctx.painter.FillPolygon(corners, Color::Hex(0xFF5A5F));
        ctx.painter.FillCircle(c, size * 0.12f, Color::Hex(0xFFE66D));
    }

private:
    engine::Routine Drive() {
        for (;;) {
            phase_ += engine::Time::DeltaTime() * 1.2f;
            angle_ = phase_ * engine::Rad2Deg + 90.0f;
            co_await engine::NextFrame();
        }
    }
    float phase_ = 0.0f;
    float angle_ = 0.0f;
};

}  // namespace

void BuildTestScene() {
    auto& bg = engine::GameObject::Create("Backdrop").AddComponent<Backdrop>();
    bg.SetSortingLayer(engine::SortingLayers::Background);
    engine::GameObject::Create("Spinner").AddComponent<Spinner>();
}

}  // namespace app
