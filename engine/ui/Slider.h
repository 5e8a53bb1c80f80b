#pragma once
// A horizontal slider from MinValue (left) to MaxValue (right). Pressing or
// dragging on it sets the value at the pointer; OnValueChanged reports every
// change. With whole numbers the value is rounded. The fill's right anchor
// and the handle's anchors follow the value. The arrow keys move the slider
// that has the keyboard (the one pressed last, else the one shown last) a
// step at a time; Home and End go to either end.
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Selectable.h"

namespace engine {

class RectTransform;

class Slider : public Selectable, public IPointerDownHandler, public IPointerUpHandler, public IDragHandler {
public:
    [[nodiscard]] float MinValue() const { return min_; }
    [[nodiscard]] float MaxValue() const { return max_; }
    void SetRange(float min, float max);
    [[nodiscard]] bool WholeNumbers() const { return whole_; }
    void SetWholeNumbers(bool v);
    [[nodiscard]] float Value() const { return value_; }
    // Clamped (and rounded); raises OnValueChanged when it changes.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    [[nodiscard]] float NormalizedValue() const;
    EventSink<float>& OnValueChanged() { return onValueChanged_; }

    void SetFillRect(RectTransform* fill) { fill_ = fill; RefreshVisuals(); }
    void SetHandleRect(RectTransform* handle) { handle_ = handle; RefreshVisuals(); }

    // One arrow press: a whole number, else a twentieth of the range.
    [[nodiscard]] float KeyStep() const;
    [[nodiscard]] bool HasKeyboard() const;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnPointerDown(PointerEventData& event) override;
    void OnPointerUp(PointerEventData& event) override;
    void OnDrag(PointerEventData& event) override;

private:
    [[nodiscard]] float Constrain(float v) const;
    void SetFromPointer(Vec2 pixel);
    void Set(float v, bool notify);
    void RefreshVisuals();

    float min_ = 0.0f;
    float max_ = 1.0f;
    bool whole_ = false;
    float value_ = 0.0f;
    Ref<RectTransform> fill_;
    Ref<RectTransform> handle_;
    Event<float> onValueChanged_;
};

}  // namespace engine
