// The bare baselines the game's own figures are held against, in the same
// binary so a ratio comes from one run: Box2D alone stepping what a race of
// six cars holds (6 moving bodies, 50 sensors), and SDL alone drawing what a
// race frame shows at 1080 x 1920 on the software renderer (one full-screen
// copy, 8 turned sprites, 10 texts).
#include <SDL.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

void BM_BareBox2DStep(benchmark::State& state) {
    b2World world({0.0f, 0.0f});
    for (int i = 0; i < 50; ++i) {
        const float a = static_cast<float>(i) * 0.1257f;
        b2BodyDef def;
        def.position = {3.0f * std::cos(a), 6.0f * std::sin(a)};
        def.angle = a;
        b2Body* body = world.CreateBody(&def);
        b2PolygonShape box;
        box.SetAsBox(0.6f, 0.08f);
        b2FixtureDef fixture;
        fixture.shape = &box;
        fixture.isSensor = true;
        body->CreateFixture(&fixture);
    }
    std::vector<b2Body*> cars;
    const b2Vec2 outline[6] = {{-0.25f, -0.45f}, {0.25f, -0.45f}, {0.25f, 0.35f}, {0.15f, 0.45f}, {-0.15f, 0.45f}, {-0.25f, 0.35f}};
    // As the race's cars are: awake dynamic bodies without gravity, their outlines sensors.
    for (int i = 0; i < 6; ++i) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.allowSleep = false;
        def.gravityScale = 0.0f;
        b2Body* body = world.CreateBody(&def);
        b2PolygonShape shape;
        shape.Set(outline, 6);
        b2FixtureDef fixture;
        fixture.shape = &shape;
        fixture.density = 1.0f;
        fixture.isSensor = true;
        body->CreateFixture(&fixture);
        cars.push_back(body);
    }
    float t = 0.0f;
    for (auto _ : state) {
        t += 1.0f / 60.0f;
        // Moved along a loop each step, as the race moves its cars along the lanes.
        for (std::size_t i = 0; i < cars.size(); ++i) {
            const float a = t * 1.5f + static_cast<float>(i) * 1.047f;
            cars[i]->SetTransform({3.0f * std::cos(a), 6.0f * std::sin(a)}, a + 1.5708f);
        }
        world.Step(1.0f / 60.0f, 1, 1);  // the iterations the game's physics uses
    }
    state.counters["bodies"] = static_cast<double>(world.GetBodyCount());
}
BENCHMARK(BM_BareBox2DStep)->Unit(benchmark::kMicrosecond);

SDL_Texture* Filled(SDL_Renderer* r, int w, int h, Uint32 argb) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, argb);
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
    SDL_FreeSurface(s);
    return t;
}

void BM_BareSdlFrame(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    TTF_Init();
    constexpr int kW = 1080;
    constexpr int kH = 1920;
    SDL_Surface* screen = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(screen);
    SDL_Texture* ground = Filled(r, kW, kH, 0xFF3A5F3A);
    SDL_SetTextureBlendMode(ground, SDL_BLENDMODE_NONE);  // the ground is opaque: a plain copy
    SDL_Texture* car = Filled(r, 90, 160, 0xFFE04040);
    SDL_SetTextureBlendMode(car, SDL_BLENDMODE_BLEND);
    const std::filesystem::path font = std::filesystem::path(LANELOOP_BENCH_CONTENT_DIR) / "fonts" / "DejaVuSans-Bold.ttf";
    TTF_Font* f = TTF_OpenFont(font.string().c_str(), 48);
    std::vector<SDL_Texture*> texts;
    std::vector<SDL_Rect> places;
    for (int i = 0; i < 10 && f != nullptr; ++i) {
        SDL_Surface* s = TTF_RenderUTF8_Blended(f, ("Score " + std::to_string(i * 7)).c_str(), {255, 255, 255, 255});
        texts.push_back(SDL_CreateTextureFromSurface(r, s));
        places.push_back({40 + (i % 2) * 540, 60 + (i / 2) * 120, s->w, s->h});
        SDL_FreeSurface(s);
    }
    if (f == nullptr) {
        state.SkipWithError("no font");
        return;
    }
    float t = 0.0f;
    for (auto _ : state) {
        t += 1.0f / 60.0f;
        SDL_RenderCopy(r, ground, nullptr, nullptr);
        for (int i = 0; i < 8; ++i) {
            const float a = t + static_cast<float>(i) * 0.785f;
            const SDL_FRect dst{540.0f + 380.0f * std::cos(a) - 45.0f, 960.0f + 700.0f * std::sin(a) - 80.0f, 90.0f, 160.0f};
            SDL_RenderCopyExF(r, car, nullptr, &dst, static_cast<double>(a) * 57.2958, nullptr, SDL_FLIP_NONE);
        }
        for (std::size_t i = 0; i < texts.size(); ++i) SDL_RenderCopy(r, texts[i], nullptr, &places[i]);
        SDL_RenderPresent(r);
    }
    for (SDL_Texture* tx : texts) SDL_DestroyTexture(tx);
    TTF_CloseFont(f);
    SDL_DestroyTexture(car);
    SDL_DestroyTexture(ground);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(screen);
}
BENCHMARK(BM_BareSdlFrame)->Unit(benchmark::kMillisecond);

}  // namespace
