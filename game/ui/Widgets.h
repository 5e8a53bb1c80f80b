#pragma once
// The game's look, in code: palette and builders for the pieces every
// screen is made of (rounded cards, bold titles, body texts, big rounded
// buttons). Templates and scenes use these so that every popup matches.
#include <string>

#include "engine/core/Math.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class UIButton;

struct Palette {
    static constexpr engine::Color Ink = engine::Color::Hex(0x1F2A44);
    static constexpr engine::Color SoftInk = engine::Color::Hex(0x5B6785);
    static constexpr engine::Color Card = engine::Color::Hex(0xFFFFFF);
    static constexpr engine::Color CardShade = engine::Color::Hex(0xE9EEF7);
    static constexpr engine::Color Dim = engine::Color::Hex(0x0B1020, 170);
    static constexpr engine::Color Shadow = engine::Color::Hex(0x0B1020, 70);
    static constexpr engine::Color Primary = engine::Color::Hex(0x2EC27E);
    static constexpr engine::Color PrimaryDark = engine::Color::Hex(0x1E8F5C);
    static constexpr engine::Color Secondary = engine::Color::Hex(0x4A86E8);
    static constexpr engine::Color SecondaryDark = engine::Color::Hex(0x2F5FB3);
    static constexpr engine::Color Quiet = engine::Color::Hex(0xDDE3EE);
    static constexpr engine::Color QuietDark = engine::Color::Hex(0xB5BFD1);
    static constexpr engine::Color Accent = engine::Color::Hex(0xFFB020);
    static constexpr engine::Color White = engine::Color::Hex(0xFFFFFF);
};

class Widgets {
public:
    // An object with a RectTransform filling its parent.
    static engine::GameObject& Stretched(const std::string& name, engine::GameObject* parent);
    // An object with a fixed-size RectTransform at an anchor point of its parent.
    static engine::GameObject& Placed(const std::string& name, engine::GameObject* parent, engine::Vec2 anchor,
                                      engine::Vec2 position, engine::Vec2 size);

    static engine::Image& RoundedImage(engine::GameObject& object, engine::Color color, float radius);

    // A text filling its object; wrapped body texts break at the width.
    static engine::Text& Label(engine::GameObject& object, const std::string& text, float size, bool bold,
                               engine::Color color);

    // A white card with a soft shadow: the popup window. Returns the card face
    // (children go there); the window object itself is `window`.
    static engine::GameObject& Card(engine::GameObject& window, float radius = 56.0f);

    // A big rounded button with a darker lip under its face and a bold label.
    struct ButtonParts {
        engine::GameObject* object;
        engine::Button* button;
        UIButton* uiButton;
        engine::Text* label;
    };
    // A labelled on/off switch on a soft chip (the object returned carries the
    // Switch; add MusicSwitch or SoundsSwitch beside it).
    static engine::GameObject& SwitchChip(engine::GameObject& parent, const char* name, engine::Vec2 anchor,
                                          engine::Vec2 position, const std::string& label);

    static ButtonParts RoundButton(const std::string& name, engine::GameObject* parent, engine::Vec2 anchor,
                                   engine::Vec2 position, engine::Vec2 size, const std::string& label,
                                   engine::Color face, engine::Color lip, engine::Color text = Palette::White);
};

}  // namespace game
