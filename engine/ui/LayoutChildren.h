#pragma once
// The children a layout group places: active ones with a rectangle.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

inline std::vector<RectTransform*> LayoutChildren(const GameObject& object) {
    std::vector<RectTransform*> out;
    for (const Transform* t : object.transform().Children()) {
        GameObject& child = t->gameObject();
        if (!child.ActiveSelf() || child.IsDestroyed()) continue;
        if (auto* rt = child.GetComponent<RectTransform>()) out.push_back(rt);
    }
    return out;
}

}  // namespace engine
