#pragma once
// Clips its subtree to its rectangle (axis-aligned on screen): drawing and
// pointer input outside it are cut off. Scroll views put one on their viewport.
#include "engine/core/Component.h"

namespace engine {

class RectMask : public Component {};

}  // namespace engine
