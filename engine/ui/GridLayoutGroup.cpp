/*
 * Places children in rows of columns_ equal cells and can fit the group's height to them. FitSelf
 * and ArrangeChildren both take their cell size from CellSizeFor, so the fitted height matches the
 * rows placed.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <cmath>

#include "engine/ui/LayoutChildren.h"

namespace engine {

Vec2 GridLayoutGroup::CellSizeFor(float width) const {
    if (!expandWidth_) return cellSize_;
    const Padding& p = GetPadding();
    return {(width - p.left - p.right) / static_cast<float>(columns_), cellSize_.y};
}

float GridLayoutGroup::PreferredHeight() const {
    const auto n = static_cast<int>(LayoutChildren(gameObject()).size());
    // Rounds up: 7 children in 3 columns give (7 + 2) / 3 = 3 rows, and no children give 0,
    // leaving only the padding as height.
    const int rows = (n + columns_ - 1) / columns_;
    const Padding& p = GetPadding();
    const float cellH = CellSizeFor(lastWidth_).y;
    return p.top + p.bottom + static_cast<float>(rows) * cellH + static_cast<float>(rows > 0 ? rows - 1 : 0) * spacing_.y;
}

bool GridLayoutGroup::FitSelf(RectTransform& self) {
    lastWidth_ = self.Size().x;
    if (!FitContent()) return false;
    self.SetHeight(PreferredHeight());
    return true;
}

void GridLayoutGroup::ArrangeChildren(RectTransform& self) {
    lastWidth_ = self.Size().x;
    const Padding& p = GetPadding();
    const Vec2 cell = CellSizeFor(lastWidth_);
    int i = 0;
    for (RectTransform* child : LayoutChildren(gameObject())) {
        // Child 4 of a 3-column grid lands in column 1, row 1, both counted from 0.
        const int col = i % columns_;
        const int row = i / columns_;
        PlaceChild(*child, self, p.left + static_cast<float>(col) * (cell.x + spacing_.x),
                   p.top + static_cast<float>(row) * (cell.y + spacing_.y), cell);
        ++i;
    }
}

}  // namespace engine
