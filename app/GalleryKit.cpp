/*
 * Assembles interface elements out of plain objects, images and labels. Box and Fill create a
 * placed child, Paint and Label give it something to draw, and the Make functions combine these
 * into controls on an object the caller has already placed. Decorative parts mostly have their
 * raycast target switched off, so taps reach the control beneath. The switch differs from the
 * rest: its look comes from one shared animator controller, while two small components feed it
 * taps and the starting state.
 */
#include "app/GalleryKit.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

namespace app::gallery {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

GameObject& Box(const std::string& name, GameObject& parent, Vec2 anchor, Vec2 pivot, Vec2 position, Vec2 size) {
    auto& go = GameObject::Create(name, &parent);
    go.AddComponent<engine::RectTransform>().Place(anchor, pivot, position, size);
    return go;
}

// Anchors at opposite corners make the element follow its parent's size. The offsets move the
// lower left and upper right corners, so an inset of 8 all round is {8, 8} and {-8, -8}.
GameObject& Fill(const std::string& name, GameObject& parent, Vec2 offsetMin, Vec2 offsetMax) {
    auto& go = GameObject::Create(name, &parent);
    auto& rt = go.AddComponent<engine::RectTransform>();
    rt.SetAnchors({0, 0}, {1, 1});
    rt.SetOffsets(offsetMin, offsetMax);
    return go;
}

engine::Image& Paint(GameObject& go, Color color, float radius) {
    auto& image = go.AddComponent<engine::Image>();
    image.SetColor(color);
    image.SetCornerRadius(radius);
    return image;
}

engine::Text& Label(GameObject& parent, const std::string& text, float size, Color color, bool bold,
                    engine::Text::HAlign align) {
    auto& go = Fill("Label", parent);
    auto& t = go.AddComponent<engine::Text>();
    t.SetText(text);
    t.SetFontSize(size);
    t.SetColor(color);
    t.SetBold(bold);
    t.SetAlignment(align);
    return t;
}

engine::Button& MakeButton(GameObject& go, const std::string& label, Color face, Color shadow, Color ink, float fontSize) {
    // The button must already have a RectTransform with a fixed height, since the rounding is
    // derived from it: a height of 136 gives a radius of about 43.5.
    const float h = go.GetComponent<engine::RectTransform>()->SizeDelta().y;
    const float radius = h * 0.32f;
    Paint(go, shadow, radius);
    // Raising the face's lower edge by 10 units lets the darker base show beneath it.
    auto& faceObject = Fill("Face", go, {0, 10}, {0, 0});
    auto& faceImage = Paint(faceObject, face, radius);
    // A soft highlight across the top of the face.
    auto& shine = Fill("Shine", faceObject, {12, 0}, {-12, -8});
    // Limits the highlight to the upper 45 per cent of the face.
    shine.GetComponent<engine::RectTransform>()->SetAnchors({0, 0.55f}, {1, 1});
    Paint(shine, Color::Hex(0xFFFFFF, 38), radius * 0.8f).SetRaycastTarget(false);
    auto& text = Label(faceObject, label, fontSize, ink, true);
    text.SetUpperCase(true);
    text.SetShrinkToFit(true);
    auto& button = go.AddComponent<engine::Button>();
    // State colours go to the face, so the base keeps its own shade.
    button.SetTargetGraphic(&faceImage);
    return button;
}

engine::Toggle& MakeCheckbox(GameObject& row, const std::string& label, bool on) {
    auto& box = Box("Box", row, {0, 0.5f}, {0, 0.5f}, {0, 0}, {84, 84});
    Paint(box, Theme::PanelDark, 22);
    auto& mark = Fill("Check", box, {8, 8}, {-8, -8});
    Paint(mark, Theme::Teal, 16).SetRaycastTarget(false);
    Label(mark, "\xE2\x9C\x93", 54, Theme::Ink, true);  // check mark
    // The text begins at 112, which is the 84-unit box plus a gap of 28.
    auto& text = Fill("Text", row, {112, 0}, {0, 0});
    Label(text, label, 42, Theme::White, false, engine::Text::HAlign::Left);
    // The whole row takes the tap.
    Paint(row, Color::Hex(0x000000, 0));
    auto& toggle = row.AddComponent<engine::Toggle>();
    toggle.SetTargetGraphic(box.GetComponent<engine::Image>());
    // The toggle shows and hides the mark's whole object, so the tick inside goes with the teal
    // square.
    toggle.SetGraphic(&mark);
    // Sets the starting state without raising a change event.
    toggle.SetIsOnWithoutNotify(on);
    return toggle;
}

engine::Slider& MakeSlider(GameObject& go, float min, float max, float value) {
    Paint(go, Color::Hex(0x000000, 0));  // a taller area than the bar to take the finger
    auto& bar = Fill("Bar", go, {0, 0}, {0, 0});
    bar.GetComponent<engine::RectTransform>()->SetAnchors({0, 0.5f}, {1, 0.5f});
    // Anchored to the middle line with 12 units either way, the bar stays 24 high whatever the
    // height of the touch area.
    bar.GetComponent<engine::RectTransform>()->SetOffsets({0, -12}, {0, 12});
    Paint(bar, Theme::PanelDark, 12).SetRaycastTarget(false);
    auto& fill = Fill("Fill", bar);
    Paint(fill, Theme::Teal, 12).SetRaycastTarget(false);
    auto& handle = Box("Handle", go, {0, 0.5f}, {0.5f, 0.5f}, {0, 0}, {64, 64});
    Paint(handle, Theme::White, 32);
    auto& dot = Fill("Dot", handle, {18, 18}, {-18, -18});
    Paint(dot, Theme::Teal, 14).SetRaycastTarget(false);
    auto& slider = go.AddComponent<engine::Slider>();
    slider.SetTargetGraphic(handle.GetComponent<engine::Image>());
    slider.SetFillRect(fill.GetComponent<engine::RectTransform>());
    slider.SetHandleRect(handle.GetComponent<engine::RectTransform>());
    // The range is in place before the value, so the starting value is measured against the right
    // limits.
    slider.SetRange(min, max);
    slider.SetWholeNumbers(true);
    slider.SetValueWithoutNotify(value);
    return slider;
}

namespace {

// Flips the animator's "Active" on a tap, as the game's switches do.
class SwitchTap : public engine::Component, public engine::IPointerClickHandler {
public:
    void OnPointerClick(engine::PointerEventData& /*event*/) override {
        if (auto* a = gameObject().GetComponent<engine::Animator>()) a->SetBool("Active", !a->GetBool("Active"));
    }
};

// Puts a new switch into its starting state. Setting the boolean alone would play the turning-on
// animation, so a switch that begins on is also sent straight to "On".
class SwitchStart : public engine::Component {
public:
    explicit SwitchStart(bool on) : on_(on) {}
    void OnEnable() override {
        if (auto* a = gameObject().GetComponent<engine::Animator>()) {
            a->SetBool("Active", on_);
            if (on_) a->Play("On");
        }
    }

private:
    bool on_;
};

}  // namespace

std::shared_ptr<const engine::AnimatorController> SwitchController() {
    // Built on first use and then shared by all switches; the value of "Active" is set on each
    // animator, so they still flip independently.
    static const auto controller = [] {
        using engine::AnimProperty;
        auto c = std::make_shared<engine::AnimatorController>();
        c->AddBool("Active");
        // Knob centres for a switch 160 wide: with a knob of 72, both 44 and 116 leave 8 units to
        // the nearer edge. Another width needs other stops.
        const float offX = 44.0f, onX = 116.0f;
        c->AddState("Off").Hold("Knob", AnimProperty::PositionX, offX).Colors("", {{0, Theme::Grey}});
        c->AddState("TurningOn", 0.18f)
            .Tween("Knob", AnimProperty::PositionX, offX, onX, engine::Curve::EaseOut())
            .Colors("", {{0, Theme::Grey}, {0.18f, Theme::Teal}});
        c->AddState("On").Hold("Knob", AnimProperty::PositionX, onX).Colors("", {{0, Theme::Teal}});
        c->AddState("TurningOff", 0.18f)
            .Tween("Knob", AnimProperty::PositionX, onX, offX, engine::Curve::EaseOut())
            .Colors("", {{0, Theme::Teal}, {0.18f, Theme::Grey}});
        // The turning states leave only at their end. A tap during the 0.18 seconds of "TurningOn"
        // therefore lets the knob arrive at "On" before it goes back.
        c->AddTransition("Off", "TurningOn").When("Active");
        c->AddTransition("TurningOn", "On").AtEnd();
        c->AddTransition("On", "TurningOff").When("Active", false);
        c->AddTransition("TurningOff", "Off").AtEnd();
        return c;
    }();
    return controller;
}

void MakeSwitch(GameObject& go, bool on) {
    Paint(go, Theme::Grey, 44);
    // The name must stay "Knob", because the controller's tracks find the child by it.
    auto& knob = Box("Knob", go, {0, 0.5f}, {0.5f, 0.5f}, {44, 0}, {72, 72});
    Paint(knob, Theme::White, 36).SetRaycastTarget(false);
    go.AddComponent<SwitchTap>();
    go.AddComponent<engine::Animator>().SetController(SwitchController());
    // Added after the animator has its controller, since SwitchStart looks the animator up and
    // plays a state by name.
    go.AddComponent<SwitchStart>(on);
}

}  // namespace app::gallery
