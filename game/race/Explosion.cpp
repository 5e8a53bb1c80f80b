/*
 * Plays a short burst that runs entirely on its age: Awake scatters the sparks, Update advances
 * the age and destroys the object at the end, and Draw computes every shape from the age alone. No
 * per-spark state changes between frames.
 */
#include "game/race/Explosion.h"

#include <cmath>
#include <random>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Painter.h"
#include "engine/render/View.h"

namespace game {

engine::GameObject& Explosion::Build(engine::GameObject* parent) {
    engine::GameObject& go = engine::GameObject::Create("Explosion", parent);
    auto& e = go.AddComponent<Explosion>();
    e.SetSortingLayer(engine::SortingLayers::Effects);
    return go;
}

void Explosion::Awake() {
    // One generator with a fixed seed is shared by the explosions, so successive bursts differ
    // while the sequence repeats on each run of the program.
    static std::minstd_rand random(7);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (std::size_t i = 0; i < sparks.size(); ++i) {
        // Each of the 12 sparks keeps to its own 30 degree sector with up to 24 degrees of jitter,
        // so neighbours stay at least about 6 degrees apart.
        const float angle = (static_cast<float>(i) + unit(random) * 0.8f) * 2.0f * engine::Pi / static_cast<float>(sparks.size());
        sparks[i] = {{std::cos(angle), std::sin(angle)}, 2.2f + 2.0f * unit(random), 0.07f + 0.06f * unit(random)};
    }
}

void Explosion::Update() {
    age += engine::Time::DeltaTime();
    if (age >= Duration) engine::GameObject::Destroy(gameObject());
}

void Explosion::Draw(engine::RenderContext& context) {
    const float t = engine::Clamp01(age / Duration);
    const float ppu = context.view.pixelsPerUnit;
    const engine::Vec2 c = context.view.WorldToPixel(transform().Position());
    const float fade = 1.0f - t;
    // Eases out: half way through the time, the growth is already at 0.75.
    const float ease = 1.0f - (1.0f - t) * (1.0f - t);
    // Flash: a hot core that shrinks away.
    if (t < 0.45f) {
        // Falls from 1 to 0 over the first 45 percent of the duration, about 0.3 seconds.
        const float f = 1.0f - t / 0.45f;
        context.painter.FillCircle(c, (0.35f + 0.5f * ease) * ppu, engine::Color::Hex(0xFF7A1A).WithAlpha(f * 0.85f));
        context.painter.FillCircle(c, (0.2f + 0.3f * ease) * ppu * f, engine::Color::Hex(0xFFE36E).WithAlpha(f));
    }
    // Shock ring.
    const float r = (0.3f + 1.3f * ease) * ppu;
    context.painter.FillRing(c, r * 0.82f, r, engine::Color::Hex(0xFFFFFF).WithAlpha(fade * 0.9f));
    // Sparks.
    for (const Spark& s : sparks) {
        // World y points up and pixel y down, hence the flipped sign. With ease at 1, a spark of
        // speed 3 ends 1.5 units from the centre.
        const engine::Vec2 p = c + engine::Vec2{s.direction.x, -s.direction.y} * (s.speed * ease * ppu * 0.5f);
        context.painter.FillCircle(p, s.size * ppu * (1.0f - 0.6f * t), engine::Color::Hex(0xFFC23D).WithAlpha(fade));
    }
}

}  // namespace game
