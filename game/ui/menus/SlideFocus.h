#pragma once
// The look of a carousel slide that is centred or not: the centred one is
// full size and opaque, the others shrink and fade a little; the slide's
// controls take taps only while it is centred (a tap elsewhere centres it).
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class CanvasGroup;
}

namespace game {

class SlideFocus : public engine::Component {
public:
    static constexpr float InactiveScale = 0.86f;
    static constexpr float InactiveAlpha = 1.0f;
    static constexpr float Speed = 8.0f;  // of the easing, per second

    // The group of the controls that work only on the centred slide.
    void SetControls(engine::CanvasGroup* controlsGroup);
    void SetActive(bool value, bool instantly = false);
    [[nodiscard]] bool Active() const { return active; }
    void Awake() override;
    void Start() override { started = true; }
    void Update() override;

private:
    void Apply();
    engine::CanvasGroup* group = nullptr;
    engine::Ref<engine::CanvasGroup> controls;
    bool active = false;
    bool started = false;  // before its first frame a slide takes its look at once
    float amount = 0.0f;  // 0 inactive .. 1 active
};

}  // namespace game
