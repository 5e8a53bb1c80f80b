#pragma once
// Themed building blocks for the interface gallery: the game's colours and
// a few element makers (rounded buttons with a shadow, labels, toggles, a
// slider, an animated switch). They show how screens are put together from
// the engine's toolkit.
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/Text.h"

namespace engine {
class AnimatorController;
class Button;
class Image;
class RectTransform;
class Slider;
class Toggle;
}  // namespace engine

namespace app::gallery {

namespace Theme {
inline constexpr engine::Color NavyTop = engine::Color::Hex(0x1B2550);
inline constexpr engine::Color NavyBottom = engine::Color::Hex(0x0B1024);
inline constexpr engine::Color Panel = engine::Color::Hex(0x222E5C);
inline constexpr engine::Color PanelDark = engine::Color::Hex(0x161F45);
inline constexpr engine::Color Coral = engine::Color::Hex(0xFF6B5B);
inline constexpr engine::Color CoralShadow = engine::Color::Hex(0xB8413A);
inline constexpr engine::Color Yellow = engine::Color::Hex(0xFFD23F);
inline constexpr engine::Color YellowShadow = engine::Color::Hex(0xC79A1A);
inline constexpr engine::Color Teal = engine::Color::Hex(0x2EC4B6);
inline constexpr engine::Color TealShadow = engine::Color::Hex(0x1B8A80);
inline constexpr engine::Color Grey = engine::Color::Hex(0x59627F);
inline constexpr engine::Color GreyShadow = engine::Color::Hex(0x3A4160);
inline constexpr engine::Color Ink = engine::Color::Hex(0x10173A);
inline constexpr engine::Color Cream = engine::Color::Hex(0xFFF8EC);
inline constexpr engine::Color Muted = engine::Color::Hex(0x9AA6CC);
inline constexpr engine::Color White = engine::Color::Hex(0xFFFFFF);
}  // namespace Theme

// An element with fixed anchors; position and size in reference units (y up).
engine::GameObject& Box(const std::string& name, engine::GameObject& parent, engine::Vec2 anchor, engine::Vec2 pivot,
                        engine::Vec2 position, engine::Vec2 size);
// An element filling its parent, inset by the offsets.
engine::GameObject& Fill(const std::string& name, engine::GameObject& parent, engine::Vec2 offsetMin = {},
                         engine::Vec2 offsetMax = {});
engine::Image& Paint(engine::GameObject& go, engine::Color color, float radius = 0.0f);
engine::Text& Label(engine::GameObject& parent, const std::string& text, float size, engine::Color color, bool bold,
                    engine::Text::HAlign align = engine::Text::HAlign::Center);

// A rounded button with a darker base under its face; the label is bold capitals.
engine::Button& MakeButton(engine::GameObject& go, const std::string& label, engine::Color face, engine::Color shadow,
                           engine::Color ink, float fontSize = 46.0f);
engine::Toggle& MakeCheckbox(engine::GameObject& row, const std::string& label, bool on);
engine::Slider& MakeSlider(engine::GameObject& go, float min, float max, float value);
// An on/off switch drawn by an animator with the boolean "Active".
void MakeSwitch(engine::GameObject& go, bool on);
std::shared_ptr<const engine::AnimatorController> SwitchController();

}  // namespace app::gallery
