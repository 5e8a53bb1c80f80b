#pragma once
// The shorthand every screen builder uses for a string in the player's language.
#include <string>

#include "engine/locale/Localization.h"

namespace game {

inline std::string T(const char* key) { return engine::Localization::Text(key); }

}  // namespace game
