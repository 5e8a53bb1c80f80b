/*
 * Creates the objects that screens are built from and returns them with their components in place,
 * ready for content or listeners. Stretched and Placed make the bare objects, RoundedImage and
 * Label put graphics on them, and Card, SwitchChip and RoundButton combine these. Labels, the
 * card's shadow and the switch's knob ignore raycasts, so they don't take clicks meant for the
 * control they decorate.
 */
#include "game/ui/Widgets.h"

#include "engine/core/GameObject.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/ControlAnimations.h"
#include "game/ui/Switch.h"
#include "game/ui/UIButton.h"

namespace game {

engine::GameObject& Widgets::Stretched(const std::string& name, engine::GameObject* parent) {
    auto& go = engine::GameObject::Create(name, parent);
    go.AddComponent<engine::RectTransform>().Stretch();
    return go;
}

engine::GameObject& Widgets::Placed(const std::string& name, engine::GameObject* parent, engine::Vec2 anchor,
                                    engine::Vec2 position, engine::Vec2 size) {
    auto& go = engine::GameObject::Create(name, parent);
    // The pivot is the object's middle, so position is the distance from the anchor point to the
    // object's centre.
    go.AddComponent<engine::RectTransform>().Place(anchor, {0.5f, 0.5f}, position, size);
    return go;
}

engine::Image& Widgets::RoundedImage(engine::GameObject& object, engine::Color color, float radius) {
    auto& image = object.AddComponent<engine::Image>();
    image.SetColor(color);
    image.SetCornerRadius(radius);
    return image;
}

engine::Text& Widgets::Label(engine::GameObject& object, const std::string& text, float size, bool bold,
                             engine::Color color) {
    auto& t = object.AddComponent<engine::Text>();
    t.SetText(text);
    t.SetFontSize(size);
    t.SetBold(bold);
    t.SetColor(color);
    t.SetRaycastTarget(false);
    return t;
}

engine::GameObject& Widgets::Card(engine::GameObject& window, float radius) {
    auto& shadow = Stretched("Shadow", &window);
    // The shadow sticks out 6 at each side and 22 at the bottom, while its top stays 4 below the
    // card's, so it seems to fall downwards.
    shadow.GetComponent<engine::RectTransform>()->SetOffsets({-6.0f, -22.0f}, {6.0f, -4.0f});
    auto& shade = RoundedImage(shadow, Palette::Shadow, radius + 6.0f);
    shade.SetRaycastTarget(false);
    auto& face = Stretched("Face", &window);
    // The face hides most of the shadow: only the rim around it is drawn.
    shade.SetCoveredBy(&RoundedImage(face, Palette::Card, radius));
    return face;
}

engine::GameObject& Widgets::SwitchChip(engine::GameObject& parent, const char* name, engine::Vec2 anchor,
                                        engine::Vec2 position, const std::string& label) {
    constexpr engine::Vec2 chipSize{390.0f, 130.0f};
    auto& chip = Placed(name, &parent, anchor, position, chipSize);
    RoundedImage(chip, Palette::CardShade, 65.0f).SetRaycastTarget(false);
    // Half the width is added because positions are centres: 26 + 80 puts the label's left edge 26
    // inside the chip, so it spans 26 to 186.
    auto& text = Placed("Label", &chip, {0.0f, 0.5f}, {26.0f + 80.0f, 0.0f}, {160.0f, 80.0f});
    auto& t = Label(text, label, 40.0f, true, Palette::SoftInk);
    t.SetShrinkToFit(true);
    // Measured from the chip's right edge: 18 of margin plus half of 170. The switch spans 202 to
    // 372 of the 390, which leaves 16 after the label.
    auto& go = Placed("Switch", &chip, {1.0f, 0.5f}, {-18.0f - 85.0f, 0.0f}, {170.0f, 92.0f});
    RoundedImage(go, Palette::QuietDark, 46.0f);  // takes the click
    auto& knob = Placed("Knob", &go, {0.5f, 0.5f}, {-ControlAnimations::KnobTravel, 0.0f}, {76.0f, 76.0f});
    RoundedImage(knob, Palette::White, 38.0f).SetRaycastTarget(false);
    // Added before the Switch, whose Awake looks for the animator on this object.
    go.AddComponent<engine::Animator>().SetController(ControlAnimations::Switch());
    go.AddComponent<Switch>();
    return go;
}

Widgets::ButtonParts Widgets::RoundButton(const std::string& name, engine::GameObject* parent, engine::Vec2 anchor,
                                          engine::Vec2 position, engine::Vec2 size, const std::string& label,
                                          engine::Color face, engine::Color lip, engine::Color text) {
    // Half the height makes the ends full semicircles: a button 140 high gets radius 70, a label
    // inset of 35 at each side and a font size of 50.4.
    const float radius = size.y * 0.5f;
    auto& go = Placed(name, parent, anchor, position, size);
    RoundedImage(go, lip, radius);
    auto& faceObject = Stretched("Face", &go);
    // Raising the face's bottom edge by 10 leaves a strip of the lip visible below it.
    faceObject.GetComponent<engine::RectTransform>()->SetOffsets({0.0f, 10.0f}, {0.0f, 0.0f});
    auto& faceImage = RoundedImage(faceObject, face, radius);
    auto& labelObject = Stretched("Label", &faceObject);
    labelObject.GetComponent<engine::RectTransform>()->SetOffsets({radius * 0.5f, 0.0f}, {-radius * 0.5f, 0.0f});
    auto& t = Label(labelObject, label, size.y * 0.36f, true, text);
    t.SetShrinkToFit(true);
    auto& button = go.AddComponent<engine::Button>();
    button.SetTargetGraphic(&faceImage);
    // Added after the Button, which UIButton looks up in its Awake to subscribe to the clicks.
    auto& ui = go.AddComponent<UIButton>();
    return {&go, &button, &ui, &t};
}

}  // namespace game
