#pragma once
// An on/off switch drawn by an animator (boolean parameter "Active"). A
// click flips it and raises OnValueChanged with the new value; setting the
// value from code only updates the look. Needs a raycast-target graphic on
// its object to receive clicks.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/PointerEvents.h"

namespace engine {
class Animator;
}

namespace game {

using SwitchEvent = engine::Event<bool>;
using SwitchEventSink = engine::EventSink<bool>;

class Switch : public engine::Component, public engine::IPointerClickHandler {
public:
    [[nodiscard]] bool Active() const { return active; }
    void SetActive(bool value);
    void Refresh();
    SwitchEventSink& OnValueChanged() { return onValueChanged; }

    void Awake() override;
    void OnEnable() override;
    // An animator enabled after this component starts over from its defaults: set it again.
    void Update() override;
    void OnPointerClick(engine::PointerEventData& event) override;

private:
    SwitchEvent onValueChanged;
    bool active = false;
    engine::Animator* animator = nullptr;
};

}  // namespace game
