/*
 * Keeps one value inside a range and mirrors it in the anchors of the fill and the handle.
 * Pointer, keys and setters all end in Set, which constrains the value, updates the visuals and
 * then notifies. A single reference shared by all sliders says which one the keys move; enabling
 * or pressing a slider takes it over.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// The slider the arrow keys move: at most one at a time.
Ref<Slider>& KeyboardSlider() {
    static Ref<Slider> slider;
    return slider;
}

}  // namespace

void Slider::SetRange(float min, float max) {
    if (max < min) std::swap(min, max);
    min_ = min;
    max_ = max;
    // The old value may now lie outside the range, so it is constrained again, and listeners hear
    // of it if it moves.
    Set(value_, true);
}

void Slider::SetWholeNumbers(bool v) {
    whole_ = v;
    Set(value_, true);
}

float Slider::Constrain(float v) const {
    // std::clamp would let a NaN through, since every comparison with it is false.
    if (std::isnan(v)) v = min_;
    v = std::clamp(v, min_, max_);
    if (whole_) v = std::round(v);
    return v;
}

void Slider::Set(float v, bool notify) {
    const float c = Constrain(v);
    const bool changed = c != value_;
    value_ = c;
    // Runs even when the value is unchanged, because a new range moves its normalized position.
    // Listeners are raised last, so they find the value and anchors already updated.
    RefreshVisuals();
    if (changed && notify && onValueChanged_.HasListeners()) onValueChanged_.Raise(value_);
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

float Slider::NormalizedValue() const { return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0.0f; }

void Slider::RefreshVisuals() {
    const float t = NormalizedValue();
    if (RectTransform* f = fill_.Get()) {
        f->SetAnchors({0.0f, f->AnchorMin().y}, {t, f->AnchorMax().y});
    }
    if (RectTransform* h = handle_.Get()) {
        h->SetAnchors({t, h->AnchorMin().y}, {t, h->AnchorMax().y});
    }
}

void Slider::SetFromPointer(Vec2 pixel) {
    auto* rt = gameObject().GetComponent<RectTransform>();
    if (rt == nullptr || rt->LocalRect().w <= 0.0f) return;
    const Vec2 local = rt->ScreenToLocal(pixel);
    const Rect& r = rt->LocalRect();
    // The rectangle starts at r.x relative to the pivot. With width 200 and a centred pivot, r.x
    // is -100, so a local x of 50 gives 0.75; on a range of 0 to 10 that is 7.5, or 8 with whole
    // numbers.
    SetValue(Lerp(min_, max_, Clamp01((local.x - r.x) / r.w)));
}

float Slider::KeyStep() const { return whole_ ? 1.0f : (max_ - min_) / 20.0f; }

bool Slider::HasKeyboard() const { return KeyboardSlider().Get() == this; }

void Slider::OnEnable() { KeyboardSlider() = Ref<Slider>(this); }

void Slider::OnDisable() {
    Selectable::OnDisable();
    // Another slider may have taken the keyboard since, and its claim must survive this one being
    // disabled.
    if (HasKeyboard()) KeyboardSlider() = Ref<Slider>();
}

void Slider::Update() {
    if (!HasKeyboard() || !IsInteractable()) return;
    if (Input::GetKeyDown(SDLK_LEFT)) SetValue(value_ - KeyStep());
    if (Input::GetKeyDown(SDLK_RIGHT)) SetValue(value_ + KeyStep());
    if (Input::GetKeyDown(SDLK_HOME)) SetValue(min_);
    if (Input::GetKeyDown(SDLK_END)) SetValue(max_);
}

void Slider::OnPointerDown(PointerEventData& event) {
    if (!IsInteractable()) return;
    KeyboardSlider() = Ref<Slider>(this);
    SetPressed(true);
    SetFromPointer(event.position);
}

void Slider::OnPointerUp(PointerEventData& /*event*/) { SetPressed(false); }

void Slider::OnDrag(PointerEventData& event) {
    if (IsInteractable()) SetFromPointer(event.position);
}

}  // namespace engine
