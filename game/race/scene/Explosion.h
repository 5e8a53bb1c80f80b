#pragma once
// The burst where two cars touched: a white-hot flash, a fireball, two shock
// rings, sparks streaking out and smoke that lingers a little, gone after a
// second.
#include <array>

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"

namespace engine {
class GameObject;
}

namespace game {

class Explosion : public engine::Renderer {
public:
    static constexpr float Duration = 1.1f;
    // The template the race creates at each crash contact.
    static engine::GameObject& Build(engine::GameObject* parent);

    void Awake() override;
    void Update() override;
    void Draw(engine::RenderContext& context) override;
    [[nodiscard]] float Age() const { return age; }

private:
    struct Spark {
        engine::Vec2 direction;
        float speed;
        float size;
    };
    struct Puff {
        engine::Vec2 direction;
        float distance;
        float size;
    };
    std::array<Spark, 16> sparks{};
    std::array<Puff, 7> smoke{};
    float age = 0.0f;
};

}  // namespace game
