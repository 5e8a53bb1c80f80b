#pragma once
// One car dot of the results overview: lit or not.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Image;
}

namespace game {

class ResultCarDot : public engine::Component {
public:
    void SetActiveColor(engine::Color c) { activeColor = c; }
    void Awake() override;
    void SetActive(bool active);
    [[nodiscard]] bool Lit() const { return lit; }

private:
    engine::Color activeColor = engine::Color::Hex(0x2EC27E);
    engine::Image* image = nullptr;
    engine::Color inactiveColor{};
    bool lit = false;
};

}  // namespace game
