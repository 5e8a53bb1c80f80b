#pragma once
// Shared animator controllers of the small controls, each driven by one
// boolean parameter "Active". They start in a state that jumps straight to
// the current value, so a control shown again does not replay its slide.
//
// Switch: a child "Knob" slides between KnobTravel left and right and the
// switch's own graphic turns from grey to green.
// Arrow: the object turns from pointing right (0) to pointing down (-90).
#include <memory>

namespace engine {
class AnimatorController;
}

namespace game {

class ControlAnimations {
public:
    static constexpr float KnobTravel = 38.0f;
    [[nodiscard]] static std::shared_ptr<const engine::AnimatorController> Switch();
    [[nodiscard]] static std::shared_ptr<const engine::AnimatorController> Arrow();
};

}  // namespace game
