#pragma once
// The game's mark: a figure-eight lane loop with two cars on a meadow tile.
// The one drawing behind every icon size and the scalable icon.
#include "tools/icons/Shapes.h"

namespace tools::icons {

[[nodiscard]] Picture GameMark();

}  // namespace tools::icons
