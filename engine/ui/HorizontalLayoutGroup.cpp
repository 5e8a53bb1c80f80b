/*
 * Lays children in a row using the widths in their size deltas. PreferredWidth serves both
 * FitSelf, which sizes the group to the row, and ArrangeChildren, which centres the row.
 */
#include "engine/ui/HorizontalLayoutGroup.h"

#include "engine/ui/LayoutChildren.h"

namespace engine {

float HorizontalLayoutGroup::PreferredWidth() const {
    const auto children = LayoutChildren(gameObject());
    float w = GetPadding().left + GetPadding().right;
    for (std::size_t i = 0; i < children.size(); ++i) {
        w += children[i]->SizeDelta().x + (i > 0 ? spacing_ : 0.0f);
    }
    return w;
}

bool HorizontalLayoutGroup::FitSelf(RectTransform& self) {
    if (!FitContent()) return false;
    self.SetWidth(PreferredWidth());
    return true;
}

void HorizontalLayoutGroup::ArrangeChildren(RectTransform& self) {
    const Padding& p = GetPadding();
    const Vec2 size = self.Size();
    const float innerH = size.y - p.top - p.bottom;
    float x = p.left;
    // PreferredWidth includes padding, so only spare width is halved: a 330 row in a 400 group
    // shifts by 35. A row that is too wide stays at the left padding.
    if (center_) x += std::max(0.0f, (size.x - PreferredWidth()) * 0.5f);
    for (RectTransform* child : LayoutChildren(gameObject())) {
        Vec2 s = child->SizeDelta();
        if (controlHeight_) s.y = innerH;
        // Not controlled: centred in the inner height.
        const float y = p.top + (innerH - s.y) * 0.5f;
        PlaceChild(*child, self, x, y, s);
        x += s.x + spacing_;
    }
}

}  // namespace engine
