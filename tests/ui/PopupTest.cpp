// Opening and closing popups: one-shot callbacks, stacking on the popup a
// popup was opened from, and the panel underneath.
#include <gtest/gtest.h>

#include "engine/ui/CanvasGroup.h"
#include "game/ui/IDisplayable.h"
#include "tests/ui/PopupsFixture.h"

namespace {

using game::Popup;
using popuptest::PopupsTest;

// Drives popups frame by frame and reads the outcome from the animator's state name, the panel's
// visibility and the canvas group. Show and Hide normally just start an animation and the callback
// waits for its end, so the tests step frames between a call and its check. A popup shown from
// another remembers it, minimises it and gives it back at Hide. The last test uses a bare panel to
// check which changes are told to its displayables.
constexpr int kOpenFrames = static_cast<int>(game::PopupAnimation::OpenSeconds * 60.0f);

TEST_F(PopupsTest, OpenedCallbackRunsOnceWhenTheOpeningAnimationEnds) {
    Popup& p = MakePopup("P");
    int opened = 0;
    p.ShowWithCallback([&] { ++opened; });
    EXPECT_EQ(opened, 0) << "not at Show";
    EXPECT_TRUE(PanelVisible(p));
    // kOpenFrames is the opening time at 60 frames a second, cut to a whole number; stopping three
    // frames short leaves room for rounding and for the frame in which the animation starts.
    Step(kOpenFrames - 3);
    EXPECT_EQ(opened, 0) << "not while opening";
    Settle();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(State(p), "Open");

    // Cleared after it ran: closing and opening again does not repeat it.
    p.Hide();
    Settle();
    p.Show();
    Settle();
    EXPECT_EQ(opened, 1);
}

TEST_F(PopupsTest, NewerCallbackReplacesThePendingOne) {
    Popup& p = MakePopup("P");
    int first = 0;
    int second = 0;
    p.ShowWithCallback([&] { ++first; });
    Step(2);
    // The opening is still running, so the first callback is pending; it is dropped, not queued
    // behind the second.
    p.ShowWithCallback([&] { ++second; });
    Settle();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(PopupsTest, StaysVisibleAndTakesInputUntilTheClosingAnimationEnds) {
    Popup& p = MakePopup("P");
    p.Show();
    Settle();
    int closed = 0;
    p.HideWithCallback([&] { ++closed; });
    Step(2);
    EXPECT_EQ(State(p), "Closing");
    EXPECT_TRUE(PanelVisible(p));
    EXPECT_TRUE(p.gameObject().GetComponent<engine::CanvasGroup>()->Interactable());
    EXPECT_EQ(closed, 0);
    Settle();
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(PanelVisible(p));
    const auto* group = p.gameObject().GetComponent<engine::CanvasGroup>();
    EXPECT_FLOAT_EQ(group->Alpha(), 0.0f);
    // Zero alpha only makes the group invisible. It must also stop blocking raycasts, or the
    // closed popup would swallow taps meant for what lies behind it.
    EXPECT_FALSE(group->Interactable());
    EXPECT_FALSE(group->BlocksRaycasts());
}

TEST_F(PopupsTest, ClosedCallbackThatShowsThePopupAgainKeepsItVisible) {
    Popup& p = MakePopup("P");
    p.Show();
    Settle();
    // The callback runs as the closing ends, so a Show made inside it has to win over the hiding
    // that is just being completed.
    p.HideWithCallback([&] { p.Show(); });
    Settle();
    EXPECT_TRUE(PanelVisible(p));
    EXPECT_EQ(State(p), "Open");
}

TEST_F(PopupsTest, HidingAPopupNeverOpenedStillRunsItsClosedCallback) {
    Popup& p = MakePopup("P");
    p.Show();
    int closed = 0;
    p.HideWithCallback([&] { ++closed; });  // same frame: no animation has started
    // The callback ran inside HideWithCallback itself; the count after Settle shows that it is not
    // run again later.
    EXPECT_EQ(closed, 1);
    Settle();
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(PanelVisible(p));
}

TEST_F(PopupsTest, OpenedFromAnotherPushesItBackAndRestoresItWhileStillClosing) {
    Popup& a = MakePopup("A");
    Popup& b = MakePopup("B");
    a.Show();
    Settle();
    // The Minimised flag on a is set within this call, while its animator reaches the Minimised
    // state only after some frames.
    b.Show(a);
    EXPECT_TRUE(Minimised(a));
    EXPECT_EQ(b.ReturnToPopup(), &a);
    EXPECT_FALSE(b.Background()->ActiveSelf()) << "the popup behind already dims the scene";
    Settle();
    EXPECT_EQ(State(a), "Minimised");
    EXPECT_EQ(State(b), "Open");

    b.Hide();
    EXPECT_FALSE(Minimised(a)) << "restored at Hide, not when the closing ends";
    EXPECT_EQ(b.ReturnToPopup(), nullptr);
    // One frame later both animations run side by side: b is still closing while a grows back.
    Step();
    EXPECT_EQ(State(b), "Closing");
    EXPECT_EQ(State(a), "Maximising");
    Settle();
    EXPECT_EQ(State(a), "Open");
    EXPECT_TRUE(PanelVisible(a));
    EXPECT_FALSE(PanelVisible(b));

    // Shown on its own later, it has its backdrop again.
    b.Show();
    EXPECT_TRUE(b.Background()->ActiveSelf());
}

TEST_F(PopupsTest, ShowActivatesAnInactivePopup) {
    Popup& p = MakePopup("P");
    p.gameObject().SetActive(false);
    p.Show();
    EXPECT_TRUE(p.gameObject().ActiveSelf());
    Settle();
    EXPECT_EQ(State(p), "Open");
}

TEST_F(PopupsTest, HideWithoutAnimatorIsIgnored) {
    Popup* bare = nullptr;
    {
        engine::World::ConstructionScope scope(world);
        auto& go = engine::GameObject::Create("Bare", canvasObject);
        go.AddComponent<engine::RectTransform>();
        go.AddComponent<game::Panel>();
        bare = &go.AddComponent<Popup>();
    }
    Popup& p = *bare;
    int closed = 0;
    // Popups from MakePopup have an animator; this one has none to play a closing, so the call
    // leaves the panel visible and the callback unrun.
    p.HideWithCallback([&] { ++closed; });
    EXPECT_EQ(closed, 0);
    EXPECT_TRUE(p.GetPanel()->IsVisible());
}

// Counts the panel's notifications. It sits on the same object as the panel, being both a
// component and an IDisplayable.
class CountingDisplayable : public engine::Component, public game::IDisplayable {
public:
    void OnShow() override { ++shows; }
    void OnHide() override { ++hides; }
    int shows = 0;
    int hides = 0;
};

TEST_F(PopupsTest, PanelHiddenAtStartTellsNobodyUntilShown) {
    CountingDisplayable* d = nullptr;
    game::Panel* panel = nullptr;
    {
        engine::World::ConstructionScope scope(world);
        auto& go = engine::GameObject::Create("Panel", canvasObject);
        go.AddComponent<engine::RectTransform>();
        d = &go.AddComponent<CountingDisplayable>();
        panel = &go.AddComponent<game::Panel>();
        // Set while the construction scope is still open: the panel is hidden as soon as the scope
        // ends, with no frame needed and no OnHide sent.
        panel->SetVisibleAtStart(false);
    }
    EXPECT_FALSE(panel->IsVisible());
    EXPECT_FLOAT_EQ(panel->gameObject().GetComponent<engine::CanvasGroup>()->Alpha(), 0.0f);
    EXPECT_EQ(d->hides, 0);
    EXPECT_EQ(d->shows, 0);
    panel->Show();
    EXPECT_EQ(d->shows, 1);
    panel->Toggle(false, false);
    EXPECT_EQ(d->hides, 0) << "without events";
    // The silent Toggle left hides at 0; this call raises it to 1, although the panel was already
    // toggled off.
    panel->Hide();
    EXPECT_EQ(d->hides, 1);
}

}  // namespace
