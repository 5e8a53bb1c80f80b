#pragma once
// Clips its subtree to its rectangle (axis-aligned on screen): drawing and
// pointer input outside it are cut off. Scroll views put one on their viewport.
#include "engine/core/Component.h"
#include "engine/ui/UiKinds.h"

namespace engine {

class RectMask : public Component {
public:
    RectMask() { AddKindBits(UiKinds::RectMask); }
};

}  // namespace engine
