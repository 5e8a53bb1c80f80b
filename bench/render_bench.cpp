// Drawing one race-like frame headless on the software renderer: a
// full-screen background, 12 thick lanes of 400 points, 8 car sprites and
// 8 trails behind them.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/Mesh2D.h"
#include "engine/render/Painter.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"

namespace {

using engine::Color;
using engine::Vec2;

// Builds a small scene in code and times how long the software renderer takes to draw it. Frame
// owns the display and the world, fills the world with a camera, static scenery and moving cars,
// and steps it until the trails are full. Advance moves the cars and steps the world without
// drawing, so each benchmark decides when Render runs. LanePoints feeds both that scene and the
// benchmark that times a single mesh.
class Backdrop : public engine::Renderer {
public:
    void Draw(engine::RenderContext& ctx) override {
        ctx.painter.FillRectGradient(ctx.view.pixelRect, Color::Hex(0x2B3A67), Color::Hex(0x0F1423));
    }
};

// A wavy lane across the 9 x 16 world, as a track's lanes cross it.
std::vector<Vec2> LanePoints(int lane, int count) {
    std::vector<Vec2> pts;
    const float phase = static_cast<float>(lane) * 0.7f;
    for (int i = 0; i < count; ++i) {
        // Runs from 0 to exactly 1, so y goes from -7.5 to 7.5. The count must be at least 2,
        // since 1 would divide zero by zero.
        const float t = static_cast<float>(i) / static_cast<float>(count - 1);
        const float y = -7.5f + 15.0f * t;
        // Odd lanes are mirrored and the phase differs per lane, so the lanes cross instead of
        // lying on top of each other.
        const float x = 3.2f * std::sin(t * 6.0f + phase) * (lane % 2 == 0 ? 1.0f : -1.0f);
        pts.push_back({x, y});
    }
    return pts;
}

// Stacks three rectangles centred on x = 0: a dark base, the body, then a small panel. The body is
// 0.5 wide on a 0.56 base, which leaves a rim of 0.03 on either side.
std::shared_ptr<engine::Mesh2D> CarShape(Color body) {
    auto m = std::make_shared<engine::Mesh2D>();
    m->SetDetail(120.0f);
    m->AddRoundedRect({-0.28f, -0.5f, 0.56f, 1.0f}, 0.14f, Color::Hex(0x000000, 80));
    m->AddRoundedRect({-0.25f, -0.45f, 0.5f, 0.9f}, 0.12f, body);
    m->AddRoundedRect({-0.19f, 0.05f, 0.38f, 0.22f}, 0.06f, Color::Hex(0x1C2430));
    return m;
}

struct Frame {
    explicit Frame(int w, int h) {
        // Must come before SDL_Init, which picks the video driver; the final 1 replaces a value
        // already in the environment.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        SDL_Init(SDL_INIT_VIDEO);
        engine::DisplaySettings s;
        s.headless = true;
        s.width = w;
        s.height = h;
        display = engine::Display::Create(s);
        world = std::make_unique<engine::World>();
        world->AddSystem<engine::RenderSystem>(*display);
        auto& cam = engine::GameObject::Create("Camera").AddComponent<engine::Camera>();
        cam.SetOrthographicSize(8.0f);
        // With 8 units above and below the centre the view is 16 high, and the upper ratio gives
        // 16 * 0.5625 = 9 across.
        cam.SetAspectRange(0.5f, 0.5625f);
        cam.SetClearsBackground(false);  // the backdrop covers the viewport
        auto& backdrop = engine::GameObject::Create("Backdrop").AddComponent<Backdrop>();
        backdrop.SetSortingLayer(engine::SortingLayers::Background);
        backdrop.SetStatic(true);
        for (int i = 0; i < 12; ++i) {
            auto& lane = engine::GameObject::Create("Lane").AddComponent<engine::ShapeRenderer>();
            lane.SetStatic(true);
            lane.EditMesh().AddPolyline(LanePoints(i, 400), 0.42f, Color::Hex(0x3C4A66));
        }
        const Color colours[4] = {Color::Hex(0xFF5A5F), Color::Hex(0xFFE66D), Color::Hex(0x4ECDC4), Color::Hex(0xF7FFF7)};
        for (int i = 0; i < 8; ++i) {
            auto& go = engine::GameObject::Create("Car");
            auto& trail = go.AddComponent<engine::TrailRenderer>();
            trail.SetWidth(0.3f, 0.05f);
            trail.SetTime(0.6f);
            auto& sprite = go.AddComponent<engine::SpriteRenderer>();
            sprite.SetShape(CarShape(colours[i % 4]));
            sprite.SetSortingOrder(10);
            cars.push_back(&go);
        }
        // 40 steps of 1/60 s make about 0.67 s, just past the trail time of 0.6 s.
        for (int i = 0; i < 40; ++i) Advance();  // trails fill up
    }
    // Members would be destroyed only after this body, hence after SDL_Quit, so both are released
    // by hand. The world goes first because its render system was given the display.
    ~Frame() {
        world.reset();
        display.reset();
        SDL_Quit();
    }
    void Advance() {
        t += 1.0f / 60.0f;
        for (std::size_t i = 0; i < cars.size(); ++i) {
            // 0.785 is about an eighth of a turn, so eight cars spread evenly round the ellipse.
            const float a = t * 1.5f + static_cast<float>(i) * 0.785f;
            cars[i]->transform().SetPosition({3.0f * std::cos(a), 6.0f * std::sin(a)});
            cars[i]->transform().SetRotation(a * engine::Rad2Deg);
        }
        world->Step(1.0f / 60.0f);
    }

    std::unique_ptr<engine::Display> display;
    std::unique_ptr<engine::World> world;
    std::vector<engine::GameObject*> cars;
    float t = 0.0f;
};

// Third argument 1: the background and lanes come from the static cache, as in a race.
void DrawRaceFrame(benchmark::State& state) {
    Frame frame(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    auto* render = frame.world->GetSystem<engine::RenderSystem>();
    // Set before the first Render, as the Frame constructor only steps the world.
    render->SetStaticCaching(state.range(2) != 0);
    for (auto _ : state) {
        frame.Advance();
        frame.world->Render();
    }
    state.counters["cacheRebuilds"] = static_cast<double>(render->StaticRebuilds());
}
BENCHMARK(DrawRaceFrame)
    ->Args({1080, 1920, 1})
    ->Args({540, 960, 1})
    ->Args({1080, 1920, 0})
    ->Args({540, 960, 0})
    ->Unit(benchmark::kMillisecond);

// The frame without its moving parts: what the cache copy and the bars cost.
void DrawStaticOnly(benchmark::State& state) {
    Frame frame(1080, 1920);
    // Advance is not called in the loop either, so the timing covers Render alone.
    for (auto* car : frame.cars) car->SetActive(false);
    for (auto _ : state) frame.world->Render();
}
BENCHMARK(DrawStaticOnly)->Unit(benchmark::kMillisecond);

void LaneMeshBuild(benchmark::State& state) {
    const auto pts = LanePoints(3, 400);
    for (auto _ : state) {
        // A fresh mesh per iteration keeps the cost of growing its buffers in the result; the
        // points are made once, outside the timing.
        engine::Mesh2D m;
        m.AddPolyline(pts, 0.42f, Color::Hex(0x3C4A66));
        benchmark::DoNotOptimize(m.Indices().data());
    }
}
BENCHMARK(LaneMeshBuild)->Unit(benchmark::kMicrosecond);

}  // namespace
