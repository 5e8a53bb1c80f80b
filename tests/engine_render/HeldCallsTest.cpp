// Held screen calls, once made, draw what the same calls made at once draw:
// calls hidden under a later opaque fill of the whole screen are left out,
// and only then (a fill that is clipped, see-through or a pixel short hides nothing).
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/render/DrawCalls.h"
#include "tests/engine_render/RenderFixture.h"
#include "tests/support/CaseNames.h"

namespace {

// Draws one scene twice with the same renderer, first with its calls made directly, then with them
// held back and released by MakeHeld, and requires equal pixels. Each case supplies the middle
// step of the scene, so one test body serves covers that hide everything beneath them and covers
// that do not. What is compared is the screen, not which calls were left out.
constexpr int kW = 40;
constexpr int kH = 30;

struct Cover {
    const char* name;
    std::function<void(SDL_Renderer*)> draw;
};

class HeldCallsTest : public rendertest::RenderTest, public ::testing::WithParamInterface<Cover> {
protected:
    HeldCallsTest() : RenderTest(kW, kH) {}

    // Something under the cover, the cover, something over it.
    void Scene(SDL_Renderer* r) const {
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r, 200, 30, 30, 255);
        // Red under everything: where a cover leaves a gap, as "a pixel short" does in column 39,
        // this fill must still show.
        engine::DrawCalls::Fill(r, SDL_Rect{0, 0, kW, kH});
        SDL_SetRenderDrawColor(r, 20, 200, 40, 255);
        engine::DrawCalls::Fill(r, SDL_Rect{3, 4, 20, 10});
        GetParam().draw(r);
        // The clipped case leaves its clip set. Without this the last fill would be cut, and so
        // would the next run of the scene.
        SDL_RenderSetClipRect(r, nullptr);
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
        // Half see-through, so its result depends on what lies below it, and it lies partly on the
        // small green rectangle.
        SDL_SetRenderDrawColor(r, 10, 10, 220, 128);
        engine::DrawCalls::Fill(r, SDL_Rect{15, 10, 12, 12});
    }
    std::vector<std::uint32_t> Pixels(SDL_Renderer* r) const {
        std::vector<std::uint32_t> px(static_cast<std::size_t>(kW) * kH);
        SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), kW * 4);
        return px;
    }
};

TEST_P(HeldCallsTest, MadeLaterTheyDrawWhatTheyDrawAtOnce) {
    SDL_Renderer* r = display->Renderer();
    engine::DrawCalls::SetMode(r, engine::DrawCalls::Mode::Direct);
    Scene(r);
    SDL_RenderFlush(r);
    const std::vector<std::uint32_t> atOnce = Pixels(r);
    // Wipes the first picture, so the held run cannot match by leaving old pixels standing.
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    engine::DrawCalls::SetMode(r, engine::DrawCalls::Mode::HoldBack);
    Scene(r);
    engine::DrawCalls::MakeHeld(r);
    SDL_RenderFlush(r);
    EXPECT_EQ(Pixels(r), atOnce);
}

// Opaque only if the caller makes it so: "see-through" passes alpha 100 with blending.
void OpaqueFill(SDL_Renderer* r, const SDL_FRect& rect, Uint8 alpha, SDL_BlendMode blend) {
    SDL_SetRenderDrawBlendMode(r, blend);
    SDL_SetRenderDrawColor(r, 90, 90, 90, alpha);
    engine::DrawCalls::Fill(r, rect);
}

const Cover kCovers[] = {
    {"an opaque fill of the whole screen", [](SDL_Renderer* r) { OpaqueFill(r, {0, 0, kW, kH}, 255, SDL_BLENDMODE_NONE); }},
    {"one larger than the screen", [](SDL_Renderer* r) { OpaqueFill(r, {-5, -5, kW + 10, kH + 10}, 255, SDL_BLENDMODE_NONE); }},
    {"a clear",
     [](SDL_Renderer* r) {
         SDL_SetRenderDrawColor(r, 60, 70, 80, 255);
         engine::DrawCalls::Clear(r);
     }},
    {"a pixel short", [](SDL_Renderer* r) { OpaqueFill(r, {0, 0, kW - 1, kH}, 255, SDL_BLENDMODE_NONE); }},
    {"see-through", [](SDL_Renderer* r) { OpaqueFill(r, {0, 0, kW, kH}, 100, SDL_BLENDMODE_BLEND); }},
    {"clipped",
     [](SDL_Renderer* r) {
         const SDL_Rect clip{5, 5, 20, 15};
         SDL_RenderSetClipRect(r, &clip);
         OpaqueFill(r, {0, 0, kW, kH}, 255, SDL_BLENDMODE_NONE);
     }},
};

INSTANTIATE_TEST_SUITE_P(Covers, HeldCallsTest, ::testing::ValuesIn(kCovers), testsupport::CaseName<Cover>);

}  // namespace
