// The animator: a popup-like controller with behaviours on leaving states,
// triggers, animation events per pass, tracks and time modes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/StateBehaviour.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/WorldFixture.h"

namespace {

using engine::AnimProperty;
using engine::Animator;
using engine::AnimatorController;

// Counts calls per object name, as a behaviour shared by every animator must.
struct Calls {
    std::vector<std::string> log;
    [[nodiscard]] int Count(const std::string& what) const {
        int n = 0;
        for (const auto& l : log) n += l == what ? 1 : 0;
        return n;
    }
};

// Keeps a reference to the test's Calls. One instance serves all animators that share the
// controller, so an entry starts with the object's name, as in "A:enter open".
class Recorder : public engine::StateBehaviour {
public:
    Recorder(Calls& calls, std::string name) : calls_(calls), name_(std::move(name)) {}
    void OnStateEnter(Animator& a) override { calls_.log.push_back(a.gameObject().Name() + ":enter " + name_); }
    void OnStateExit(Animator& a) override { calls_.log.push_back(a.gameObject().Name() + ":exit " + name_); }

private:
    Calls& calls_;
    std::string name_;
};

// Closed -> Opening (0.3 s) -> Open; Open -> Closing (0.2 s) -> Closed.
std::shared_ptr<AnimatorController> PopupController(Calls& calls) {
    auto c = std::make_shared<AnimatorController>();
    c->AddBool("Visible").AddBool("Minimised");
    // Added first, and so the state in which an animator begins; the tests rely on its alpha of 0
    // being applied before any frame.
    c->AddState("Closed").Hold("", AnimProperty::Alpha, 0.0f);
    c->AddState("Opening", 0.3f)
        .Tween("", AnimProperty::Alpha, 0.0f, 1.0f, engine::Curve::Linear())
        .Tween("", AnimProperty::Scale, 0.5f, 1.0f)
        .Behaviour(std::make_shared<Recorder>(calls, "open"));
    c->AddState("Open").Hold("", AnimProperty::Alpha, 1.0f).Hold("", AnimProperty::Scale, 1.0f);
    c->AddState("Closing", 0.2f)
        .Tween("", AnimProperty::Alpha, 1.0f, 0.0f, engine::Curve::Linear())
        .Behaviour(std::make_shared<Recorder>(calls, "close"));
    c->AddTransition("Closed", "Opening").When("Visible");
    // Opening has this one way out, which does not look at Visible. Hiding a popup halfway through
    // therefore lets the opening finish, and Open then leaves for Closing.
    c->AddTransition("Opening", "Open").AtEnd();
    c->AddTransition("Open", "Closing").When("Visible", false);
    c->AddTransition("Closing", "Closed").AtEnd();
    return c;
}

class AnimatorTest : public testsupport::WorldTest {
protected:
    engine::GameObject& Popup(const std::string& name, std::shared_ptr<const AnimatorController> controller) {
        auto& go = engine::GameObject::Create(name);
        go.AddComponent<engine::RectTransform>();
        go.AddComponent<engine::CanvasGroup>();
        // Comes after the other components because setting the controller applies the first pose
        // at once, and the CanvasGroup has to be there to receive it.
        go.AddComponent<Animator>().SetController(std::move(controller));
        return go;
    }
    Calls calls;
};

TEST_F(AnimatorTest, LeavingTheOpeningStateCallsItsBehaviourOnce) {
    const auto controller = PopupController(calls);
    auto& a = Popup("A", controller);
    auto& b = Popup("B", controller);  // the same controller, shared
    auto* animator = a.GetComponent<Animator>();
    auto* group = a.GetComponent<engine::CanvasGroup>();
    EXPECT_FLOAT_EQ(group->Alpha(), 0.0f) << "the first pose shows before any frame";

    animator->SetBool("Visible", true);
    Step();
    EXPECT_EQ(animator->CurrentStateName(), "Opening");
    EXPECT_EQ(calls.Count("A:enter open"), 1);
    Step(9);  // 0.15 s into the opening
    // Ten frames have passed, of which the first took the transition: about 0.15 s of 0.3 s gives
    // an alpha of 0.5. One frame is worth roughly 0.056, so the tolerance of 0.02 also catches an
    // error of a single frame.
    EXPECT_NEAR(group->Alpha(), 0.5f, 0.02f);
    EXPECT_EQ(calls.Count("A:exit open"), 0);
    // Half a second, more than the 0.15 s left of the opening, so the exit has happened and the
    // animator has had time to leave Open again if it wrongly could.
    Step(30);
    EXPECT_EQ(animator->CurrentStateName(), "Open");
    EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);
    EXPECT_EQ(calls.Count("A:exit open"), 1);
    // B uses the same behaviour object, so a call made for the wrong animator would show up under
    // its name.
    EXPECT_EQ(calls.Count("B:exit open"), 0) << "the other object's animator did not move";

    animator->SetBool("Visible", false);
    Step(30);
    EXPECT_EQ(animator->CurrentStateName(), "Closed");
    EXPECT_EQ(calls.Count("A:exit close"), 1);
    EXPECT_EQ(calls.Count("A:exit open"), 1);
    EXPECT_FLOAT_EQ(group->Alpha(), 0.0f);
    (void)b;
}

TEST_F(AnimatorTest, HidingDuringTheOpeningFinishesItThenCloses) {
    auto& a = Popup("A", PopupController(calls));
    auto* animator = a.GetComponent<Animator>();
    animator->SetBool("Visible", true);
    // About 0.05 s in, well before the end of the opening at 0.3 s.
    Step(3);
    animator->SetBool("Visible", false);
    // One second, enough for the rest of the opening and the 0.2 s closing. The full log is
    // compared, so both states must be entered and left exactly once, in this order.
    Step(60);
    EXPECT_EQ(animator->CurrentStateName(), "Closed");
    EXPECT_EQ(calls.log, (std::vector<std::string>{"A:enter open", "A:exit open", "A:enter close", "A:exit close"}));
}

class Deactivate : public engine::StateBehaviour {
public:
    void OnStateExit(Animator& a) override { a.gameObject().SetActive(false); }
};

TEST_F(AnimatorTest, EnablingStartsOverAndABehaviourMayDeactivateTheObject) {
    auto c = PopupController(calls);
    // State() gives const access, since controllers are shared as const once they are in use. The
    // cast adds a second behaviour to Closing here, before an animator uses the controller.
    auto& closing = const_cast<engine::AnimatorState&>(c->State(c->FindState("Closing")));
    closing.Behaviour(std::make_shared<Deactivate>());
    auto& a = Popup("A", c);
    auto* animator = a.GetComponent<Animator>();
    animator->SetBool("Visible", true);
    Step(30);
    animator->SetBool("Visible", false);
    // The closing ends within these 30 frames, and its exit behaviour switches the object off
    // while the animator is still in the middle of its update.
    Step(30);
    EXPECT_FALSE(a.ActiveSelf());

    a.SetActive(true);
    // Read without a step in between: enabling puts the animator back into its first state
    // straight away.
    EXPECT_EQ(animator->CurrentStateName(), "Closed");
    EXPECT_FALSE(animator->GetBool("Visible")) << "parameters back to their defaults";
    Step(5);
    EXPECT_EQ(animator->CurrentStateName(), "Closed");
}

TEST_F(AnimatorTest, TriggersAreConsumedOnce) {
    auto c = std::make_shared<AnimatorController>();
    c->AddTrigger("Count").AddTrigger("Unused");
    c->AddState("Idle");
    c->AddState("Counting", 0.5f).Behaviour(std::make_shared<Recorder>(calls, "count"));
    c->AddTransition("Idle", "Counting").When("Count");
    c->AddTransition("Counting", "Idle").AtEnd();
    auto& go = engine::GameObject::Create("Countdown");
    auto& animator = go.AddComponent<Animator>();
    animator.SetController(c);

    animator.SetTrigger("Count");
    animator.SetTrigger("Count");  // twice before a frame: still one
    // Two seconds, four times the length of Counting. Had the second SetTrigger been queued, the
    // animator would have entered Counting again after returning to Idle.
    Step(120);
    EXPECT_EQ(calls.Count("Countdown:enter count"), 1);
    EXPECT_EQ(animator.CurrentStateName(), "Idle");

    animator.SetTrigger("Count");
    // Withdrawn before a frame could use it, so the count stays at the one entry from before.
    animator.ResetTrigger("Count");
    Step(5);
    EXPECT_EQ(calls.Count("Countdown:enter count"), 1) << "a reset trigger fires nothing";

    // A trigger no transition uses stays set without effect; unknown names are ignored.
    animator.SetTrigger("Unused");
    testsupport::LogCapture log;
    animator.SetTrigger("Missing");
    Step(5);
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
    EXPECT_TRUE(log.Contains("Missing"));
}

// One row of the event test: a one-second state, looping or not, with an event at eventTime, run
// for steps frames of stepSeconds.
struct EventCase {
    const char* name;
    bool loop;
    float eventTime;
    float stepSeconds;
    int steps;
    int expected;
};

class AnimationEvents : public AnimatorTest, public ::testing::WithParamInterface<EventCase> {};

TEST_P(AnimationEvents, FireOncePerPass) {
    const EventCase& e = GetParam();
    int fired = 0;
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Spin", 1.0f, e.loop).Event(e.eventTime, [&](Animator&) { ++fired; });
    auto& go = engine::GameObject::Create("Needle");
    go.AddComponent<Animator>().SetController(c);
    // Steps the world directly to choose the frame length. With the event at 0.5 and 32 frames of
    // 0.1 s, it is passed at 0.5, 1.5 and 2.5 s, hence 3. With frames of 0.3 s it falls between
    // 0.3 and 0.6 s, so a test for an exact time would miss it.
    for (int i = 0; i < e.steps; ++i) world.Step(e.stepSeconds);
    EXPECT_EQ(fired, e.expected) << e.name;
}

INSTANTIATE_TEST_SUITE_P(
    Passes, AnimationEvents,
    ::testing::Values(EventCase{"loopMiddle", true, 0.5f, 0.1f, 32, 3},   // 3.2 s
                      EventCase{"loopStart", true, 0.0f, 0.1f, 32, 4},    // at 0, 1, 2, 3
                      EventCase{"loopBigSteps", true, 0.5f, 0.3f, 10, 3}, // 3.0 s in steps of 0.3 (frame time is capped at 1/3 s)
                      EventCase{"onceMiddle", false, 0.5f, 0.1f, 40, 1},
                      EventCase{"onceAtEnd", false, 1.0f, 0.1f, 40, 1},  // the end is reached once, then held
                      EventCase{"onceNotReached", false, 0.9f, 0.1f, 8, 0}),
    [](const ::testing::TestParamInfo<EventCase>& p) { return std::string(p.param.name); });

TEST_F(AnimatorTest, TracksSetColourActiveFlagAndPosition) {
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Show", 1.0f)
        .Colors("Dot", {{0.0f, engine::Color::Hex(0x000000)}, {1.0f, engine::Color::Hex(0xFF0000)}})
        .Active("Star", {{0.0f, false}, {0.5f, true}})
        .Tween("Dot", AnimProperty::PositionX, 0.0f, 100.0f, engine::Curve::Linear())
        .Tween("Dot", AnimProperty::Rotation, 0.0f, -45.0f, engine::Curve::Linear());
    auto& root = engine::GameObject::Create("Root");
    auto& dot = engine::GameObject::Create("Dot", &root);
    auto& dotRect = dot.AddComponent<engine::RectTransform>();
    auto& image = dot.AddComponent<engine::Image>();
    auto& star = engine::GameObject::Create("Star", &root);
    // Added once the children exist, because the first pose is applied here: the Star track begins
    // with false, and the next line expects it switched off before a frame has run.
    root.AddComponent<Animator>().SetController(c);
    EXPECT_FALSE(star.ActiveSelf());

    // A quarter of the one-second state: x is 25 of 100, rotation is -45 * 0.25 = -11.25, and red
    // is 255 * 0.25 = 63.75, rounded to 64. The Star key at 0.5 s has not been reached.
    world.Step(0.25f);
    EXPECT_NEAR(dotRect.AnchoredPosition().x, 25.0f, 1e-3);
    EXPECT_NEAR(dot.transform().LocalRotation(), -11.25f, 1e-3);
    EXPECT_EQ(image.GetColor().r, 64);
    EXPECT_FALSE(star.ActiveSelf());
    world.Step(0.25f);
    EXPECT_TRUE(star.ActiveSelf()) << "an inactive child is found and switched on";
    // Two steps, since a single one of 0.66 s would be cut to the frame time cap. Together they
    // bring the state to 1.16 s, past its end.
    world.Step(0.33f);
    world.Step(0.33f);
    EXPECT_NEAR(dotRect.AnchoredPosition().x, 100.0f, 1e-3) << "held at the end";
}

TEST_F(AnimatorTest, UnscaledAnimatorsRunWhileTheGameIsPaused) {
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Fade", 1.0f).Tween("", AnimProperty::Alpha, 0.0f, 1.0f, engine::Curve::Linear());
    auto& paused = engine::GameObject::Create("PausePopup");
    auto& pausedGroup = paused.AddComponent<engine::CanvasGroup>();
    paused.AddComponent<Animator>().SetController(c);
    // The mode belongs to the animator, not to the controller, so two animators can share one
    // controller and still follow different clocks.
    paused.GetComponent<Animator>()->SetUpdateMode(Animator::UpdateMode::UnscaledTime);
    auto& scaled = engine::GameObject::Create("Hud");
    auto& scaledGroup = scaled.AddComponent<engine::CanvasGroup>();
    scaled.AddComponent<Animator>().SetController(c);

    // Scaled time now stands still. The step of 0.25 s moves the unscaled fade to a quarter, while
    // the other stays at its first pose.
    world.Clock().timeScale = 0.0f;
    world.Step(0.25f);
    EXPECT_NEAR(pausedGroup.Alpha(), 0.25f, 1e-3);
    EXPECT_FLOAT_EQ(scaledGroup.Alpha(), 0.0f);
}

}  // namespace
