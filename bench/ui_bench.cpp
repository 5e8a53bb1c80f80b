// Interface costs at 1080 x 1920 on the headless software renderer: a
// full-screen menu of 60 elements (30 of them texts) laid out and drawn with
// nothing changing, the same with one text changing every frame, and one
// string render on its own for comparison.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Display.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/render/Screen.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiPainter.h"

namespace {

// The constructor builds the whole menu, so a benchmark that makes a rig before its loop times
// only the frames. canvas and texts are plain pointers to components, valid only until the
// destructor tears the world down.
struct MenuRig {
    MenuRig() {
        // The final 0 keeps a driver already set in the environment. SDL reads the variable when
        // its video subsystem starts, so this has to come first.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        SDL_InitSubSystem(SDL_INIT_VIDEO);
        engine::Screen::SetSizeOverride(engine::Vec2{1080.0f, 1920.0f});
        engine::DisplaySettings s;
        s.headless = true;
        display = engine::Display::Create(s);
        world = std::make_unique<engine::World>();
        auto& canvasObject = engine::GameObject::Create("Canvas");
        canvas = &canvasObject.AddComponent<engine::Canvas>();

        auto& bg = engine::GameObject::Create("Background", &canvasObject);
        bg.AddComponent<engine::RectTransform>().Stretch();
        bg.AddComponent<engine::Image>().SetGradient(engine::Color::Hex(0x1B2550), engine::Color::Hex(0x0B1024));
        // 29 rounded panels and buttons with a text each, and one more text: 60 elements, 30 texts.
        for (int i = 0; i < 29; ++i) {
            // Three columns, filled row by row. The last button, i = 28, gets col 1 and row 9: x =
            // 40 + 340 = 380 and y = -160 - 1548 = -1708. Steps of 340 and 172 for a size of 320
            // by 150 leave gaps of 20 and 22.
            const int col = i % 3;
            const int row = i / 3;
            auto& button = engine::GameObject::Create("Button", &canvasObject);
            button.AddComponent<engine::RectTransform>().Place({0, 1}, {0, 1}, {40.0f + 340.0f * static_cast<float>(col), -160.0f - 172.0f * static_cast<float>(row)},
                                                               {320, 150});
            auto& image = button.AddComponent<engine::Image>();
            image.SetColor(engine::Color::Hex(i % 2 == 0 ? 0xFF6B5B : 0x2EC4B6));
            image.SetCornerRadius(44);
            auto& label = engine::GameObject::Create("Label", &button);
            label.AddComponent<engine::RectTransform>().Stretch();
            auto& text = label.AddComponent<engine::Text>();
            text.SetText("Track " + std::to_string(i + 1));
            text.SetFontSize(46);
            text.SetBold(true);
            // Kept in creation order: texts[5], the one the other benchmarks change, is the label
            // "Track 6", and the title comes last.
            texts.push_back(&text);
        }
        auto& title = engine::GameObject::Create("Title", &canvasObject);
        title.AddComponent<engine::RectTransform>().Place({0.5f, 1}, {0.5f, 1}, {0, -30}, {1000, 110});
        auto& titleText = title.AddComponent<engine::Text>();
        titleText.SetText("LANELOOP");
        titleText.SetFontSize(96);
        titleText.SetBold(true);
        texts.push_back(&titleText);
        Frame();  // fonts opened, strings rendered once
    }
    ~MenuRig() {
        // The objects and their world go before the display they were drawn on.
        world->DestroyAll();
        world.reset();
        display.reset();
        engine::Screen::Reset();
    }
    void Frame() {
        // Repeats the size override from the constructor; the two must change together.
        engine::RenderContext ctx{display->painter(), 1080, 1920, {}};
        canvas->Draw(ctx);
    }

    std::unique_ptr<engine::Display> display;
    std::unique_ptr<engine::World> world;
    engine::Canvas* canvas = nullptr;
    std::vector<engine::Text*> texts;
};

void BM_MenuStatic(benchmark::State& state) {
    MenuRig rig;
    // Read after the rig has drawn its first frame, so those renders don't count. The counter is a
    // total over the run, not a rate.
    const auto before = engine::Text::RenderCount();
    for (auto _ : state) rig.Frame();
    state.counters["strings_rendered"] = static_cast<double>(engine::Text::RenderCount() - before);
}
BENCHMARK(BM_MenuStatic)->Unit(benchmark::kMillisecond);

void BM_MenuOneTextChanges(benchmark::State& state) {
    MenuRig rig;
    long n = 0;
    const auto before = engine::Text::RenderCount();
    for (auto _ : state) {
        // The number stays within 1000 to 9999: n = 8999 gives 9999 and n = 9000 starts again at
        // 1000. The string therefore keeps its length and differs from the frame before.
        rig.texts[5]->SetText("Best " + std::to_string(1000 + (n++ % 9000)));
        rig.Frame();
    }
    state.counters["strings_per_frame"] =
        static_cast<double>(engine::Text::RenderCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_MenuOneTextChanges)->Unit(benchmark::kMillisecond);

// One string of the menu rendered into its texture, nothing else drawn.
void BM_OneStringRender(benchmark::State& state) {
    MenuRig rig;
    engine::Text& text = *rig.texts[5];
    auto* rect = text.gameObject().GetComponent<engine::RectTransform>();
    long n = 0;
    for (auto _ : state) {
        text.SetText("Best " + std::to_string(1000 + (n++ % 9000)));
        // Draws only this text: its render plus one copy.
        engine::UiPainter painter(rig.display->Renderer());
        // Bypasses Canvas::Draw, so the rect and scale factor are passed by hand. Building the
        // painter is part of the timed work.
        text.Draw({painter, *rect, 1.0f, rig.canvas->ScaleFactor()});
    }
}
BENCHMARK(BM_OneStringRender)->Unit(benchmark::kMillisecond);

}  // namespace
