#pragma once
// Tyre marks behind a braking car: while emitting, the object's world
// position is recorded every frame; each mark fades out over its lifetime,
// also after emitting stops.
#include <deque>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"
#include "game/race/WorldMesh.h"

namespace game {

class BrakeTrail : public engine::Renderer {
public:
    BrakeTrail(float markWidth, float seconds, engine::Color tint) : width(markWidth), lifetime(seconds), colour(tint) {}

    [[nodiscard]] bool Emitting() const { return emitting; }
    void SetEmitting(bool on);
    // Marks still visible.
    [[nodiscard]] std::size_t PointCount() const;

    void LateUpdate() override;
    void Draw(engine::RenderContext& context) override;

private:
    struct Mark {
        engine::Vec2 at;
        float age;
    };
    float width;
    float lifetime;
    engine::Color colour;
    bool emitting = false;
    std::vector<std::deque<Mark>> runs;  // one per time the trail was switched on
    WorldMesh mesh;
};

}  // namespace game
