#pragma once
// The anchors the menu views place their parts by, and the short way to a
// localised text that every builder uses for its labels.
#include <string>

#include "engine/core/Math.h"
#include "engine/locale/Localization.h"

namespace game::menu_layout {

inline constexpr engine::Vec2 kCentre{0.5f, 0.5f};
inline constexpr engine::Vec2 kTop{0.5f, 1.0f};

inline std::string T(const char* key) { return engine::Localization::Text(key); }

}  // namespace game::menu_layout
