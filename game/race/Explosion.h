#pragma once
// The burst where two cars touched: a flash, a shock ring and sparks flying
// out, gone after a moment.
#include <array>

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"

namespace engine {
class GameObject;
}

namespace game {

class Explosion : public engine::Renderer {
public:
    static constexpr float Duration = 0.7f;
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
    std::array<Spark, 12> sparks{};
    float age = 0.0f;
};

}  // namespace game
