#pragma once
// The same Picture as a scalable SVG document.
#include <string>

#include "tools/icons/Shapes.h"

namespace tools::icons {

// viewBox 0 0 size size; size only sets the units.
[[nodiscard]] std::string ToSvg(const Picture& picture, int size = 512);

}  // namespace tools::icons
