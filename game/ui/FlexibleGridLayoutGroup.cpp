/*
 * Recomputes the cell width before both the fit and the arrange pass, then leaves the rest to the
 * base grid, so neither pass works with a width from before a resize.
 */
#include "game/ui/FlexibleGridLayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace game {

float FlexibleGridLayoutGroup::CellWidthFor(float parentWidth) const {
    const engine::Padding& p = GetPadding();
    // A parent 1000 wide with 20 padding on each side and 4 columns gives (1000 - 40) / 4 = 240.
    return (parentWidth - p.left - p.right) / static_cast<float>(ColumnCount());
}

void FlexibleGridLayoutGroup::StretchCells(const engine::RectTransform& self) {
    // The grid's own width stands in when there is no parent or the parent has no RectTransform.
    float width = self.Size().x;
    if (const engine::Transform* parent = gameObject().transform().Parent()) {
        if (auto* rect = parent->gameObject().GetComponent<engine::RectTransform>()) width = rect->Size().x;
    }
    SetCellSize({CellWidthFor(width), CellSize().y});
}

bool FlexibleGridLayoutGroup::FitSelf(engine::RectTransform& self) {
    StretchCells(self);
    return GridLayoutGroup::FitSelf(self);
}

void FlexibleGridLayoutGroup::ArrangeChildren(engine::RectTransform& self) {
    StretchCells(self);
    GridLayoutGroup::ArrangeChildren(self);
}

}  // namespace game
