#pragma once
// Beside an engine Button: the click sound and protection against repeated
// taps. It acts on the button's own clicks (which only come while the
// button is interactable), so it works whatever the order of the button's
// other listeners.
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class Button;
}

namespace game {

class UIButton : public engine::Component {
public:
    // Seconds a disableTempOnClick button stays inert after a click (real time).
    static constexpr float TempDisableSeconds = 1.0f;

    void SetDisableSound(bool v) { disableSound = v; }
    // A click leaves the button inert until this component is disabled.
    void SetDisableOnClick(bool v) { disableOnClick = v; }
    // A click leaves the button inert for TempDisableSeconds.
    void SetDisableTempOnClick(bool v) { disableTempOnClick = v; }
    [[nodiscard]] engine::Button* GetButton() const { return button; }

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OnClicked();
    engine::Routine ReenableLater();

    bool disableSound = false;
    bool disableOnClick = false;
    bool disableTempOnClick = false;
    engine::Button* button = nullptr;
    engine::Subscription clicks;
};

}  // namespace game
