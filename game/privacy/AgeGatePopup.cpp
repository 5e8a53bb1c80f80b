/*
 * Turns slider moves into the chosen age, its label and the state of the continue button, and
 * passes a click on that button to PrivacyFlow. SetParts connects the events and SetLoader names
 * the flow; until a flow is set, a click does nothing.
 */
#include "game/privacy/AgeGatePopup.h"

#include <cmath>

#include "engine/locale/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/privacy/PrivacyFlow.h"

namespace game {

void AgeGatePopup::SetParts(Parts parts) {
    continueButton = engine::Ref<engine::Button>(parts.continueButton);
    ageText = engine::Ref<engine::Text>(parts.ageText);
    // Dropped before the new parts are looked at, so a null slider or button leaves no
    // subscription to an earlier one.
    sliderChanges.Reset();
    continueClicks.Reset();
    engine::Ref<AgeGatePopup> self(this);
    if (parts.slider != nullptr) {
        sliderChanges = parts.slider->OnValueChanged().Subscribe([self](float value) {
            if (AgeGatePopup* gate = self.Get()) gate->SliderChanged(value);
        });
    }
    if (parts.continueButton != nullptr) {
        continueClicks = parts.continueButton->OnClick().Subscribe([self] {
            AgeGatePopup* gate = self.Get();
            if (gate == nullptr) return;
            if (PrivacyFlow* flow = gate->loader.Get()) flow->AgeSelected();
        });
    }
}

void AgeGatePopup::SetLoader(PrivacyFlow* flow) { loader = engine::Ref<PrivacyFlow>(flow); }

// Shows age 0 and disables the button before the slider is first moved.
void AgeGatePopup::Start() { SliderChanged(0.0f); }

void AgeGatePopup::SliderChanged(float value) {
    // Cuts off the fraction, so 17.9 counts as 17 and never rounds up to 18. The label is cut the
    // same way and shows the same number.
    selectedAge = static_cast<std::int32_t>(std::trunc(value));
    if (engine::Text* text = ageText.Get()) {
        text->SetText(engine::Localization::FormatN0(static_cast<std::int64_t>(std::trunc(value))));
    }
    if (engine::Button* button = continueButton.Get()) button->SetInteractable(value != 0.0f);
}

}  // namespace game
