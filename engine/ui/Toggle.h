#pragma once
// An on/off control: a click flips it and raises OnValueChanged with the new
// value. Its graphic (a check mark) is shown only while on.
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Selectable.h"

namespace engine {

class GameObject;

class Toggle : public Selectable, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
public:
    [[nodiscard]] bool IsOn() const { return isOn_; }
    // Raises OnValueChanged when the value changes.
    void SetIsOn(bool on);
    // Changes the value and the look without raising anything.
    void SetIsOnWithoutNotify(bool on);
    EventSink<bool>& OnValueChanged() { return onValueChanged_; }

    void SetGraphic(GameObject* checkmark);

    void Awake() override { RefreshGraphic(); }
    void OnPointerDown(PointerEventData& event) override;
    void OnPointerUp(PointerEventData& event) override;
    void OnPointerClick(PointerEventData& event) override;

private:
    void RefreshGraphic();

    bool isOn_ = false;
    Ref<GameObject> checkmark_;
    Event<bool> onValueChanged_;
};

}  // namespace engine
