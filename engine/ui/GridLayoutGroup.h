#pragma once
// Children in a grid of a fixed number of columns, filled row by row from
// the top-left. Cells have one size; spacing goes between cells. With
// ExpandCellWidth the cells share the inner width: cell width = (width -
// left padding - right padding) / columns (spacing is not subtracted). With
// content fitting the group's height becomes the rows' total, so a scroll
// view can scroll it.
#include "engine/ui/LayoutGroup.h"

namespace engine {

class GridLayoutGroup : public LayoutGroup {
public:
    [[nodiscard]] Vec2 CellSize() const { return cellSize_; }
    void SetCellSize(Vec2 s) { LayoutVersion::Set(cellSize_, s); }
    [[nodiscard]] Vec2 Spacing() const { return spacing_; }
    void SetSpacing(Vec2 s) { LayoutVersion::Set(spacing_, s); }
    [[nodiscard]] int ColumnCount() const { return columns_; }
    void SetColumnCount(int n) { LayoutVersion::Set(columns_, n < 1 ? 1 : n); }
    void SetExpandCellWidth(bool v) { LayoutVersion::Set(expandWidth_, v); }

    // The cell size used for a group of this width.
    [[nodiscard]] Vec2 CellSizeFor(float width) const;
    [[nodiscard]] float PreferredHeight() const;

    bool FitSelf(RectTransform& self) override;
    void ArrangeChildren(RectTransform& self) override;

private:
    Vec2 cellSize_{100.0f, 100.0f};
    Vec2 spacing_{};
    int columns_ = 1;
    bool expandWidth_ = false;
    float lastWidth_ = 0.0f;
};

}  // namespace engine
