#pragma once
// A grid of a fixed number of columns whose cells stretch so that the
// columns fill the parent's width: cell width = (parent width - left
// padding - right padding) / columns. Spacing is not subtracted; the cell
// height is the grid's own.
#include "engine/ui/GridLayoutGroup.h"

namespace game {

class FlexibleGridLayoutGroup : public engine::GridLayoutGroup {
public:
    // The cell width the grid uses inside a parent this wide.
    [[nodiscard]] float CellWidthFor(float parentWidth) const;

    bool FitSelf(engine::RectTransform& self) override;
    void ArrangeChildren(engine::RectTransform& self) override;

private:
    void StretchCells(const engine::RectTransform& self);
};

}  // namespace game
