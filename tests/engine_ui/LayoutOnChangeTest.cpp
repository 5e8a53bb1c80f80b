// The canvas lays its tree out only when something it depends on changed:
// every kind of change still reaches the next frame's layout, and frames
// without one run no layout at all.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "tests/engine_ui/UiFixture.h"

namespace {

using engine::Rect;
using engine::Vec2;

// A panel with a row of two buttons; the second button is what cases look at.
class LayoutOnChange : public uitest::UiTest {
public:
    // The case lambdas further down are not members of the fixture, so they reach the protected
    // fields through these public accessors.
    engine::GameObject& Panel() { return *panel; }
    engine::CanvasGroup& Group() { return *group; }
    engine::HorizontalLayoutGroup& Row() { return *row; }
    [[nodiscard]] engine::Image& TargetImage() const { return *image; }
    [[nodiscard]] engine::Canvas& Root() const { return *canvas; }
    [[nodiscard]] engine::RectTransform& TargetRect() const { return *image->gameObject().GetComponent<engine::RectTransform>(); }

protected:
    // The scene can be built in the constructor because the base class is already constructed by
    // then. It ends with Settle, so every test starts from a layout at rest and counts only the
    // layouts it causes itself.
    LayoutOnChange() {
        panel = &Element("Panel", nullptr, 540, 960, 600, 200);
        group = &panel->AddComponent<engine::CanvasGroup>();
        row = &panel->AddComponent<engine::HorizontalLayoutGroup>();
        for (int i = 0; i < 2; ++i) {
            auto& button = engine::GameObject::Create("Button" + std::to_string(i), panel);
            button.AddComponent<engine::RectTransform>().SetSizeDelta({200, 200});
            // Overwritten on each pass, so it ends up pointing at the second button, the one that
            // moves when its sibling changes.
            image = &button.AddComponent<engine::Image>();
        }
        Settle();
    }
    // Frames until the layout no longer moves anything.
    void Settle() { Step(3); }

    engine::GameObject* panel = nullptr;
    engine::CanvasGroup* group = nullptr;
    engine::HorizontalLayoutGroup* row = nullptr;
    engine::Image* image = nullptr;
};

TEST_F(LayoutOnChange, StillFramesRunNoLayout) {
    // The counter only means something as a difference: building and settling the scene has
    // already run some layouts.
    const std::uint64_t before = canvas->Layouts();
    Step(10);
    EXPECT_EQ(canvas->Layouts(), before);
    // Writing the values it already has is no change either.
    auto& rt = *panel->GetComponent<engine::RectTransform>();
    rt.SetSizeDelta(rt.SizeDelta());
    group->SetAlpha(group->Alpha());
    panel->transform().SetLocalScale(panel->transform().LocalScale());
    Step(2);
    EXPECT_EQ(canvas->Layouts(), before);
}

// One way of changing the scene together with its own check, because not every change shows in the
// target's rectangle.
struct ChangeCase {
    const char* name;
    std::function<void(LayoutOnChange&)> change;
    // What the frame after the change must show.
    std::function<void(const LayoutOnChange&, const Rect& before)> shows;
};

// Found by gtest through the argument's type when it prints a parameter; without it a failure
// would show the raw bytes of the struct.
void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

class EachChange : public LayoutOnChange, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(EachChange, ReachesTheNextFrame) {
    const ChangeCase& c = GetParam();
    // Taken before the change, as the checks compare the new rectangle with this one or aim at the
    // place where the button used to be.
    const Rect before = TargetRect().ScreenRect();
    const std::uint64_t layouts = canvas->Layouts();
    c.change(*this);
    // Exactly one frame: a change that needed a second one to arrive would fail here.
    Step();
    // Greater, not one more: how many passes a change takes is left open, only that it causes one.
    EXPECT_GT(canvas->Layouts(), layouts);
    c.shows(*this, before);
    // And then it rests again.
    Settle();
    const std::uint64_t settled = canvas->Layouts();
    // Settle has allowed three frames for layouts that follow from the change; after those, five
    // more frames must add none.
    Step(5);
    EXPECT_EQ(canvas->Layouts(), settled);
}

// gtest builds the test names from these, so a case name must be unique and hold only letters,
// digits and underscores.
std::string CaseName(const ::testing::TestParamInfo<ChangeCase>& info) { return info.param.name; }

const auto moved = [](const LayoutOnChange& f, const Rect& before) { EXPECT_NE(f.TargetRect().ScreenRect(), before); };

// Most cases expect the target to move; the others read what a rectangle cannot tell. A fade shows
// in the laid out alpha: 0.25 for a faded group, 1 for a group at alpha 0 that is switched off and
// so no longer counts, 0 under a hidden panel. The resized screen halves the scale, 540 / 1080 =
// 0.5.
INSTANTIATE_TEST_SUITE_P(
    Changes, EachChange,
    ::testing::Values(
        ChangeCase{"ParentMoved", [](LayoutOnChange& f) { f.Panel().GetComponent<engine::RectTransform>()->SetAnchoredPosition({100, -300}); },
                   moved},
        ChangeCase{"ParentSize", [](LayoutOnChange& f) { f.Panel().GetComponent<engine::RectTransform>()->SetSizeDelta({900, 300}); },
                   [](const LayoutOnChange& f, const Rect&) { EXPECT_FLOAT_EQ(f.TargetRect().ScreenRect().h, 200.0f); EXPECT_FLOAT_EQ(f.Root().Size().x, 1080.0f); }},
        ChangeCase{"TurnedByAnAnimator", [](LayoutOnChange& f) { f.Panel().transform().SetLocalRotation(30.0f); }, moved},
        ChangeCase{"ScaledByAnAnimator", [](LayoutOnChange& f) { f.TargetImage().transform().SetLocalScale(1.5f); }, moved},
        ChangeCase{"RowSpacing", [](LayoutOnChange& f) { f.Row().SetSpacing(40.0f); }, moved},
        ChangeCase{"SiblingHidden", [](LayoutOnChange& f) { f.Panel().transform().Child(0)->gameObject().SetActive(false); }, moved},
        ChangeCase{"SiblingAdded",
                   [](LayoutOnChange& f) {
                       auto& extra = engine::GameObject::Create("Extra", &f.Panel());
                       extra.AddComponent<engine::RectTransform>().SetSizeDelta({50, 50});
                       // Put in front of both buttons, so the target has to make room; only the
                       // order of the children decides the places in the row.
                       extra.transform().SetSiblingIndex(0);
                   },
                   moved},
        ChangeCase{"SiblingDestroyed", [](LayoutOnChange& f) { engine::GameObject::Destroy(f.Panel().transform().Child(0)->gameObject()); }, moved},
        ChangeCase{"GroupFaded", [](LayoutOnChange& f) { f.Group().SetAlpha(0.25f); },
                   [](const LayoutOnChange& f, const Rect&) { EXPECT_FLOAT_EQ(f.TargetImage().LaidOutAlpha(), 0.25f); }},
        ChangeCase{"GroupSwitchedOff", [](LayoutOnChange& f) { f.Group().SetAlpha(0.0f); f.Group().SetEnabled(false); },
                   [](const LayoutOnChange& f, const Rect&) { EXPECT_FLOAT_EQ(f.TargetImage().LaidOutAlpha(), 1.0f); }},
        ChangeCase{"PanelHidden", [](LayoutOnChange& f) { f.Panel().SetActive(false); },
                   [](const LayoutOnChange& f, const Rect&) { EXPECT_FLOAT_EQ(f.TargetImage().LaidOutAlpha(), 0.0f); }},
        ChangeCase{"NoLongerATarget", [](LayoutOnChange& f) { f.TargetImage().SetRaycastTarget(false); },
                   [](const LayoutOnChange& f, const Rect& before) {
                       // Aimed at the centre of the button's old rectangle. Hitting something else
                       // or nothing is fine, only the button itself must not answer.
                       EXPECT_NE(f.Root().Raycast({before.x + before.w / 2, before.y + before.h / 2}), &f.TargetImage().gameObject());
                   }},
        ChangeCase{"SafeAreaAnchors", [](LayoutOnChange& f) { f.Panel().GetComponent<engine::RectTransform>()->SetAnchors({0.0f, 0.9f}, {0.0f, 0.9f}); },
                   moved},
        ChangeCase{"ScreenResized", [](LayoutOnChange&) { engine::Screen::SetSizeOverride(Vec2{540.0f, 960.0f}); },
                   [](const LayoutOnChange& f, const Rect&) { EXPECT_FLOAT_EQ(f.Root().ScaleFactor(), 0.5f); }}),
    CaseName);

}  // namespace
