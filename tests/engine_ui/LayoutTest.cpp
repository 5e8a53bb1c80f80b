// Canvas scaling, rectangles from anchors, and the layout groups.
#include <gtest/gtest.h>

#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "tests/engine_ui/UiFixture.h"

namespace {

using engine::Rect;
using engine::Vec2;

// Checks how screen size becomes canvas scale, how anchors, pivots and offsets become screen
// rectangles, and how grid and row layouts place their children. Expected rectangles are written
// as the sums that produce them, in screen pixels with y growing downwards, while anchors and
// anchored positions count y upwards. After a change, a test calls UpdateLayout on the canvas or
// Rebuild on the group before it reads rectangles. The parameterised fixtures reuse the same base,
// so their tests have its canvas and child helper too.
class Layout : public uitest::UiTest {
protected:
    engine::RectTransform& Child(engine::GameObject& parent, Vec2 size = {100, 100}) {
        auto& go = engine::GameObject::Create("Child", &parent);
        auto& rt = go.AddComponent<engine::RectTransform>();
        // The size delta is the child's full size as long as its two anchors coincide.
        rt.SetSizeDelta(size);
        return rt;
    }
};

struct ScaleCase {
    Vec2 screen;
    float scale;
    Vec2 canvasSize;
};

class CanvasScale : public Layout, public ::testing::WithParamInterface<ScaleCase> {};

// The scale is the smaller of the width and height ratios to 1080 by 1920, and the canvas size is
// the screen divided by it. For 1536 by 2048 the ratios are 1.42 and 1.07, so height decides and
// the canvas becomes 1440 wide.
TEST_P(CanvasScale, ReferenceAlwaysFitsOnScreen) {
    const ScaleCase& c = GetParam();
    engine::Screen::SetSizeOverride(c.screen);
    canvas->UpdateLayout();
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), c.scale);
    EXPECT_NEAR(canvas->Size().x, c.canvasSize.x, 0.01);
    EXPECT_NEAR(canvas->Size().y, c.canvasSize.y, 0.01);
}

INSTANTIATE_TEST_SUITE_P(Screens, CanvasScale,
                         ::testing::Values(ScaleCase{{1080, 1920}, 1.0f, {1080, 1920}},
                                           ScaleCase{{1080, 2400}, 1.0f, {1080, 2400}},   // tall phone: more height
                                           ScaleCase{{1536, 2048}, 2048.0f / 1920.0f, {1440, 1920}},  // tablet: more width
                                           ScaleCase{{540, 960}, 0.5f, {1080, 1920}}));

TEST_F(Layout, MatchWidthOrHeightBlendsInLogSpace) {
    canvas->SetMatchMode(engine::Canvas::MatchMode::MatchWidthOrHeight, 0.5f);
    // The ratios 2 and 0.5 have base 2 logarithms 1 and -1; halfway between is 0, giving a scale
    // of 1. A plain average would give 1.25.
    EXPECT_FLOAT_EQ(canvas->ScaleFor({2160, 960}), 1.0f);  // 2x wide, 0.5x tall
    canvas->SetMatchMode(engine::Canvas::MatchMode::MatchWidthOrHeight, 0.0f);
    // With a match of 0 the width ratio alone counts.
    EXPECT_FLOAT_EQ(canvas->ScaleFor({2160, 960}), 2.0f);
}

TEST_F(Layout, AnchorsPivotAndOffsetsGiveTheScreenRectangle) {
    auto& panel = engine::GameObject::Create("Panel", canvasObject);
    auto& p = panel.AddComponent<engine::RectTransform>();
    p.SetAnchors({0.1f, 0.5f}, {0.9f, 1.0f});  // 108..972 wide, upper half
    p.SetOffsets({0, 0}, {0, -100});           // 100 below the top
    auto& badge = Child(panel, {200, 50});
    badge.SetAnchor({1, 0});  // bottom-right corner of the panel
    badge.SetPivot({1, 0});
    badge.SetAnchoredPosition({-10, 10});
    canvas->UpdateLayout();

    // The lower anchor 0.5 puts the bottom edge at y 960 and the offset puts the top at 100, hence
    // a height of 860.
    EXPECT_EQ(p.ScreenRect(), (Rect{108, 100, 864, 860}));
    // The panel's bottom-right corner is (972, 960). Ten left and ten up puts the badge's pivot,
    // its own bottom-right corner, at (962, 950).
    EXPECT_EQ(badge.ScreenRect(), (Rect{972 - 10 - 200, 960 - 10 - 50, 200, 50}));

    // Scale and rotation from the Transform act about the pivot.
    badge.transform().SetLocalScale(2.0f);
    canvas->UpdateLayout();
    // The pivot stays at (962, 950) while the size doubles to 400 by 100, so the badge grows left
    // and up.
    EXPECT_EQ(badge.ScreenRect(), (Rect{962 - 400, 950 - 100, 400, 100}));
    badge.transform().SetLocalScale(1.0f);
    badge.transform().SetLocalRotation(90.0f);  // counter-clockwise about the bottom-right corner
    canvas->UpdateLayout();
    const Rect r = badge.ScreenRect();
    // The 50 that reached up from the pivot now reaches left, so width and height trade places.
    EXPECT_NEAR(r.x, 962 - 50, 1e-3);
    EXPECT_NEAR(r.y, 950, 1e-3);  // what reached left now reaches down
    EXPECT_NEAR(r.w, 50, 1e-3);
    EXPECT_NEAR(r.h, 200, 1e-3);
}

struct GridCase {
    float width;
    float left;
    float right;
    int columns;
    float cellWidth;
};

class GridCells : public Layout, public ::testing::WithParamInterface<GridCase> {};

// Expansion replaces the configured cell width of 1 with an equal share of what the side padding
// leaves: (1000 - 20 - 20) / 3 = 320, or (500 - 10 - 40) / 1 = 450.
TEST_P(GridCells, ExpandedCellsShareTheInnerWidth) {
    const GridCase& c = GetParam();
    auto& gridObject = Element("Grid", nullptr, 540, 960, c.width, 800);
    auto& grid = gridObject.AddComponent<engine::GridLayoutGroup>();
    grid.SetPadding({c.left, c.right, 30, 0});
    grid.SetColumnCount(c.columns);
    grid.SetCellSize({1, 150});
    grid.SetSpacing({0, 10});
    grid.SetExpandCellWidth(true);
    std::vector<engine::RectTransform*> cells;
    // One child more than the columns, so that the last one has to wrap.
    for (int i = 0; i < c.columns + 1; ++i) cells.push_back(&Child(gridObject));
    grid.Rebuild();  // laid out at once, readable right away

    const float gridLeft = 540 - c.width / 2;
    for (int i = 0; i < c.columns; ++i) {
        const Rect r = cells[static_cast<std::size_t>(i)]->ScreenRect();
        EXPECT_NEAR(r.w, c.cellWidth, 1e-3);
        EXPECT_NEAR(r.x, gridLeft + c.left + c.cellWidth * static_cast<float>(i), 1e-3);
        // The grid is 800 tall around y 960, so its top is at 560, and the top padding adds 30.
        EXPECT_NEAR(r.y, 960 - 400 + 30, 1e-3);
    }
    // The next cell starts the second row.
    const Rect wrap = cells.back()->ScreenRect();
    EXPECT_NEAR(wrap.x, gridLeft + c.left, 1e-3);
    // One row of 150 and the vertical spacing of 10 further down.
    EXPECT_NEAR(wrap.y, 960 - 400 + 30 + 150 + 10, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Widths, GridCells,
                         ::testing::Values(GridCase{1000, 20, 20, 3, 320}, GridCase{1080, 0, 0, 4, 270},
                                           GridCase{500, 10, 40, 1, 450}));

TEST_F(Layout, GridWithoutExpansionKeepsCellSizeAndSpacing) {
    auto& gridObject = Element("Grid", nullptr, 540, 960, 1000, 800);
    auto& grid = gridObject.AddComponent<engine::GridLayoutGroup>();
    grid.SetColumnCount(3);
    grid.SetCellSize({200, 100});
    grid.SetSpacing({25, 5});
    grid.SetFitContent(true);
    auto& a = Child(gridObject);
    auto& b = Child(gridObject);
    Child(gridObject);
    auto& d = Child(gridObject);
    auto& hidden = Child(gridObject);
    hidden.gameObject().SetActive(false);  // inactive children take no cell
    grid.Rebuild();
    // Neighbouring columns are one cell plus one gap apart: 200 + 25.
    EXPECT_FLOAT_EQ(b.ScreenRect().x - a.ScreenRect().x, 225.0f);
    // The fourth child opens the second row, 100 + 5 below the first.
    EXPECT_FLOAT_EQ(d.ScreenRect().y - a.ScreenRect().y, 105.0f);
    // Two rows and the single gap between them: 100 + 5 + 100.
    EXPECT_FLOAT_EQ(gridObject.GetComponent<engine::RectTransform>()->Size().y, 205.0f);
}

TEST_F(Layout, HorizontalGroupPlacesChildrenInARow) {
    auto& row = Element("Row", nullptr, 540, 960, 1000, 300);
    auto& h = row.AddComponent<engine::HorizontalLayoutGroup>();
    h.SetPadding({40, 0, 20, 20});
    h.SetSpacing(30);
    h.SetControlChildHeight(true);
    auto& a = Child(row, {200, 50});
    auto& b = Child(row, {300, 50});
    h.Rebuild();
    // The row's top-left corner is (40, 810). Children keep their own widths, but their height of
    // 50 is replaced by 300 less the paddings of 20 and 20.
    EXPECT_EQ(a.ScreenRect(), (Rect{40 + 40, 810 + 20, 200, 260}));
    EXPECT_EQ(b.ScreenRect(), (Rect{40 + 40 + 200 + 30, 810 + 20, 300, 260}));

    h.SetFitContent(true);
    h.Rebuild();
    // Fitting shrinks the row from 1000 to 570; spacing counts between the children, not after the
    // last.
    EXPECT_FLOAT_EQ(row.GetComponent<engine::RectTransform>()->Size().x, 40 + 200 + 30 + 300);
}

TEST_F(Layout, SafeAreaIsTheScreenUnlessOverridden) {
    EXPECT_EQ(engine::Screen::SafeArea(), (Rect{0, 0, 1080, 1920}));
    engine::Screen::SetSafeAreaOverride(Rect{0, 80, 1080, 1760});
    EXPECT_EQ(engine::Screen::SafeArea(), (Rect{0, 80, 1080, 1760}));
}

}  // namespace
