/*
 * Animates one burst from a single clock. Awake rolls the directions, speeds and sizes of the
 * sparks and smoke once, Update adds frame time to age and destroys the object when Duration is
 * reached, and Draw works out the whole picture from age without changing any state. Each layer
 * fades over its own length of time, and later calls paint over earlier ones: smoke first, then
 * fireball, flash, rings and sparks. Sizes are world units multiplied by pixels per unit.
 */
#include "game/race/scene/Explosion.h"

#include <algorithm>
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
    // One generator shared by all bursts: later ones continue its sequence and so differ from the
    // first, while the fixed seed starts each run at the same point.
    static std::minstd_rand random(7);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const auto n = static_cast<float>(sparks.size());
    for (std::size_t i = 0; i < sparks.size(); ++i) {
        // A sixteenth of the circle is 22.5 degrees; the jitter uses at most 0.8 of it, so
        // neighbouring sparks stay at least 4.5 degrees apart.
        const float angle = (static_cast<float>(i) + unit(random) * 0.8f) * 2.0f * engine::Pi / n;
        sparks[i] = {{std::cos(angle), std::sin(angle)}, 1.6f + 1.8f * unit(random), 0.05f + 0.05f * unit(random)};
    }
    const auto m = static_cast<float>(smoke.size());
    for (std::size_t i = 0; i < smoke.size(); ++i) {
        const float angle = (static_cast<float>(i) + unit(random)) * 2.0f * engine::Pi / m;
        smoke[i] = {{std::cos(angle), std::sin(angle)}, 0.35f + 0.35f * unit(random), 0.3f + 0.2f * unit(random)};
    }
}

void Explosion::Update() {
    age += engine::Time::DeltaTime();
    if (age >= Duration) engine::GameObject::Destroy(gameObject());
}

void Explosion::Draw(engine::RenderContext& context) {
    using engine::Color;
    engine::Painter& painter = context.painter;
    const float ppu = context.view.pixelsPerUnit;
    const engine::Vec2 c = context.view.WorldToPixel(transform().Position());
    const float t = engine::Clamp01(age / Duration);
    const auto easeOut = [](float x) { return 1.0f - (1.0f - x) * (1.0f - x) * (1.0f - x); };
    const auto screen = [](engine::Vec2 d) { return engine::Vec2{d.x, -d.y}; };  // world y up, pixels y down

    // Smoke: dark puffs drifting out and growing, under everything, the last to go.
    const float smokeIn = engine::Clamp01(age / 0.15f);
    // Full until t reaches 0.45, about 0.5 s, then down in a straight line to nothing at 1.1 s.
    const float smokeOut = 1.0f - engine::Clamp01((t - 0.45f) / 0.55f);
    if (smokeOut > 0.0f) {
        const float drift = easeOut(t);
        for (const Puff& p : smoke) {
            const engine::Vec2 at = c + screen(p.direction) * ((0.2f + p.distance * drift) * ppu);
            const float r = p.size * (0.6f + 0.9f * drift) * ppu;
            painter.FillCircle(at, r, Color::Hex(0x2A2F3A).WithAlpha(0.4f * smokeIn * smokeOut));
        }
    }
    // Fireball: orange, swelling, then burning out.
    const float fire = engine::Clamp01(age / 0.55f);
    if (fire < 1.0f) {
        const float f = 1.0f - fire;
        const float r = (0.45f + 0.75f * easeOut(fire)) * ppu;
        painter.FillCircle(c, r, Color::Hex(0xFF5A1F).WithAlpha(0.9f * f));
        painter.FillCircle(c, r * 0.72f, Color::Hex(0xFF9A2E).WithAlpha(f));
        // The extra factor f makes this core shrink while the two discs under it swell.
        painter.FillCircle(c, r * 0.45f * f, Color::Hex(0xFFE36E).WithAlpha(f));
    }
    // The first instant: white-hot.
    if (age < 0.12f) {
        const float f = 1.0f - age / 0.12f;
        painter.FillCircle(c, (0.5f + 0.4f * (1.0f - f)) * ppu, Color::Hex(0xFFFFFF).WithAlpha(f));
    }
    // Shock rings: a thick white one racing out, a thin orange one behind it.
    const float ring = engine::Clamp01(age / 0.45f);
    if (ring < 1.0f) {
        const float r = (0.35f + 1.6f * easeOut(ring)) * ppu;
        painter.FillRing(c, r - (0.16f * (1.0f - ring) + 0.03f) * ppu, r, Color::Hex(0xFFFFFF).WithAlpha(0.95f * (1.0f - ring)));
    }
    const float ring2 = engine::Clamp01((age - 0.08f) / 0.6f);
    // The clamp gives 0 before 0.08 s too, so without the age test this ring would show at full
    // strength early.
    if (age > 0.08f && ring2 < 1.0f) {
        const float r = (0.3f + 1.2f * easeOut(ring2)) * ppu;
        painter.FillRing(c, r - 0.05f * ppu, r, Color::Hex(0xFFB020).WithAlpha(0.8f * (1.0f - ring2)));
    }
    // Sparks: streaks flying out and slowing, hot yellow cooling to orange.
    const float sparkT = engine::Clamp01(age / 0.75f);
    if (sparkT < 1.0f) {
        const float travel = easeOut(sparkT);
        const Color hot = Color::Hex(0xFFE36E);
        const Color cool = Color::Hex(0xFF7A1A);
        const Color ink = engine::Color::Lerp(hot, cool, sparkT).WithAlpha(1.0f - sparkT * sparkT);
        for (const Spark& s : sparks) {
            const engine::Vec2 d = screen(s.direction);
            const float head = (0.25f + s.speed * travel * 0.6f) * ppu;
            // Early on this falls behind the centre: at sparkT 0 and speed 2, head is 0.25 and
            // tail -0.25 units. The max below holds it at 0.2, so no streak crosses to the far
            // side.
            const float tail = head - (0.15f + 0.35f * (1.0f - sparkT)) * ppu * s.speed * 0.5f;
            painter.DrawLine(c + d * std::max(tail, 0.2f * ppu), c + d * head, s.size * ppu * (1.2f - 0.7f * sparkT), ink);
        }
    }
}

}  // namespace game
