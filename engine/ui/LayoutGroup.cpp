/*
 * Positions layout children from top-left coordinates, and runs an immediate layout from the
 * outermost canvas above the group.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void LayoutGroup::Rebuild() {
    if (auto* canvas = gameObject().GetComponentInParent<Canvas>()) {
        // A nested canvas is laid out by its outermost canvas.
        Canvas* root = canvas;
        for (auto* t = canvas->gameObject().transform().Parent(); t != nullptr; t = t->Parent()) {
            if (auto* c = t->gameObject().GetComponent<Canvas>()) root = c;
        }
        root->UpdateLayout();
    }
}

void LayoutGroup::PlaceChild(RectTransform& child, const RectTransform& self, float x, float y, Vec2 size) {
    (void)self;
    child.SetAnchor({0.0f, 1.0f});
    const Vec2 pivot = child.Pivot();
    child.SetSizeDelta(size);
    // Converts y-down corner coordinates to a y-up pivot offset: x 10, y 20, size 100x50, pivot
    // (0.5, 0.5) gives (60, -45).
    child.SetAnchoredPosition({x + size.x * pivot.x, -(y + size.y * (1.0f - pivot.y))});
}

}  // namespace engine
