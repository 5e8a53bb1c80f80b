/*
 * Records where the object has been while emitting, as marks that age in LateUpdate and are turned
 * into fading strips in Draw. Each period of emitting gets its own run, so no strip bridges the
 * gap between two brakings. The mesh is rebuilt on every draw because the marks' ages, and so
 * their colours, keep changing.
 */
#include "game/race/BrakeTrail.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/RenderSystem.h"
#include "game/race/RaceView.h"

namespace game {

void BrakeTrail::SetEmitting(bool on) {
    // Only the change from off to on opens a run; repeated calls with true continue the current
    // one.
    if (on && !emitting) runs.emplace_back();
    emitting = on;
}

std::size_t BrakeTrail::PointCount() const {
    std::size_t n = 0;
    for (const auto& r : runs) n += r.size();
    return n;
}

void BrakeTrail::LateUpdate() {
    const float dt = engine::Time::DeltaTime();
    for (auto& run : runs) {
        // Marks are appended at the back and age equally, so the oldest is in front and expiry can
        // stop at the first one young enough.
        for (Mark& m : run) m.age += dt;
        while (!run.empty() && run.front().age > lifetime) run.pop_front();
    }
    if (emitting && !runs.empty()) {
        const engine::Vec2 at = transform().Position();
        auto& run = runs.back();
        // A car standing still adds no further points while its last mark lives, which also keeps
        // near-zero segments out of the strip.
        if (run.empty() || engine::Vec2::Distance(run.back().at, at) > 0.005f) run.push_back({at, 0.0f});
    }
    // Runs that have faded away, except the one still being drawn.
    if (runs.size() > 1) {
        // The last run may be empty and still be the one in use, so it is left out here and
        // dropped below once emitting has stopped.
        const auto last = runs.end() - 1;
        runs.erase(std::remove_if(runs.begin(), last, [](const std::deque<Mark>& r) { return r.empty(); }), last);
    }
    if (!emitting && !runs.empty() && runs.back().empty()) runs.pop_back();
}

void BrakeTrail::Draw(engine::RenderContext& context) {
    if (runs.empty()) return;
    mesh.Clear();
    std::vector<engine::Vec2> points;
    std::vector<engine::Color> colours;
    // Marks are already world positions; only the width still needs the object's scale.
    const float scale = transform().LossyScale().x;
    for (const auto& run : runs) {
        if (run.size() < 2) continue;
        points.clear();
        colours.clear();
        for (const Mark& m : run) {
            points.push_back(m.at);
            // Halfway through its lifetime a mark has half the tint's own alpha.
            colours.push_back(colour.WithAlpha(static_cast<float>(colour.a) / 255.0f * (1.0f - m.age / lifetime)));
        }
        mesh.AddStrip(points, width * scale, colours);
    }
    const RaceView view = CurrentRaceView(context.width, context.height);
    mesh.Draw(context.painter, view.Matrix());
}

}  // namespace game
