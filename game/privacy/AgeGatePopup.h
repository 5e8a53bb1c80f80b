#pragma once
// The age question: a slider of whole years, the chosen age in big type, and
// a continue button that stays disabled until the slider has left 0.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
class Slider;
class Text;
}  // namespace engine

namespace game {

class PrivacyFlow;

class AgeGatePopup : public engine::Component {
public:
    struct Parts {
        engine::Slider* slider = nullptr;
        engine::Button* continueButton = nullptr;
        engine::Text* ageText = nullptr;
    };
    void SetParts(Parts parts);
    // Told when the player continues.
    void SetLoader(PrivacyFlow* flow);

    void Start() override;
    void SliderChanged(float value);
    [[nodiscard]] std::int32_t SelectedAge() const { return selectedAge; }

private:
    engine::Ref<PrivacyFlow> loader;
    engine::Ref<engine::Button> continueButton;
    engine::Ref<engine::Text> ageText;
    std::int32_t selectedAge = 0;
    engine::Subscription sliderChanges;
    engine::Subscription continueClicks;
};

}  // namespace game
