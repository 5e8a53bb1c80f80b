#pragma once
// What every menu view's builder works with: the engine names it uses
// unqualified, the anchors it places parts by, and the short way to a
// localised text for its labels.
#include <string>

#include "engine/core/Math.h"
#include "game/core/Translate.h"

namespace engine {
class GameObject;
}

namespace game::menu_layout {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

inline constexpr engine::Vec2 kCentre{0.5f, 0.5f};
inline constexpr engine::Vec2 kTop{0.5f, 1.0f};

using game::T;

}  // namespace game::menu_layout
