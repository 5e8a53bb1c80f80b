#pragma once
// The short moment after a track or car is bought: confetti bursts from the
// middle of the screen and a banner names what is now the player's. It takes
// no taps and removes itself after Duration seconds of real time.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class CanvasGroup;
class GameObject;
class RectTransform;
class Transform;
}  // namespace engine

namespace game {

class UnlockCelebration : public engine::Component {
public:
    static constexpr float Duration = 1.8f;
    static constexpr int Pieces = 40;

    // Starts one over everything else under this canvas object.
    static UnlockCelebration& Play(engine::GameObject& canvas, const std::string& headline, const std::string& name);
    // "Unlocked!" and the name, over the screen an unlock popup sits on.
    static UnlockCelebration* Over(engine::GameObject& popup, const std::string& name);

    [[nodiscard]] float Elapsed() const { return elapsed; }
    void Update() override;

private:
    struct Piece {
        engine::RectTransform* rect;
        engine::Vec2 velocity;
        float spin;
    };
    std::vector<Piece> pieces;
    engine::Transform* banner = nullptr;
    engine::CanvasGroup* group = nullptr;
    float elapsed = 0.0f;
};

}  // namespace game
