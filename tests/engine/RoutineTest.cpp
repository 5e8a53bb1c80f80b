/*
 * Checks how coroutines owned by a component are started, resumed by the frame loop and ended.
 * Host supplies small routines that write to its log around a wait, and the tests start one with
 * StartRoutine, advance the world with Step and compare the log. A routine runs up to its first
 * wait inside StartRoutine, so the log can hold entries before a frame has passed. Endings are
 * covered from several sides: running out, StopRoutine, an exception, and the owner being
 * deactivated or destroyed, with RunningRoutines() showing that nothing is left behind.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "tests/support/WorldFixture.h"

namespace {

using engine::Component;
using engine::GameObject;
using engine::Routine;

class Host : public Component {
public:
    std::vector<std::string> log;
    bool flag = false;

    Routine Frames(int n) {
        for (int i = 0; i < n; ++i) {
            log.push_back("frame" + std::to_string(i));
            co_await engine::NextFrame();
        }
        log.push_back("done");
    }
    Routine Seconds(float s) {
        co_await engine::WaitForSeconds(s);
        log.push_back("scaled");
    }
    Routine Realtime(float s) {
        co_await engine::WaitForSecondsRealtime(s);
        log.push_back("real");
    }
    Routine Until() {
        // The lambda captures this and reads flag when it is polled, not when the routine starts,
        // so tests can change flag between frames.
        co_await engine::WaitUntil([this] { return flag; });
        log.push_back("until");
    }
    Routine While() {
        co_await engine::WaitWhile([this] { return flag; });
        log.push_back("while");
    }
    Routine Child() {
        log.push_back("child-begin");
        co_await engine::NextFrame();
        log.push_back("child-end");
    }
    Routine Parent() {
        log.push_back("parent-begin");
        // The child's body runs inside this await up to its own first wait, and the parent goes on
        // once the child has ended.
        co_await Child();
        log.push_back("parent-end");
    }
    // Ends without waiting, the case in which the awaiting parent has to carry on in the same
    // call.
    Routine ImmediateChild() { co_return; }
    Routine ParentOfImmediate() {
        co_await ImmediateChild();
        log.push_back("after-immediate");
        co_await engine::NextFrame();
        log.push_back("next");
    }
    Routine Throwing() {
        co_await engine::NextFrame();
        throw std::runtime_error("routine boom");
    }
    Routine CatchesChild() {
        try {
            // An exception the child throws after its wait comes out of this co_await, so an
            // ordinary catch block in the parent handles it.
            co_await Throwing();
        } catch (const std::runtime_error&) {
            log.push_back("caught");
        }
    }
    Routine SelfDeactivate() {
        co_await engine::NextFrame();
        gameObject().SetActive(false);
        log.push_back("after-deactivate");  // still runs to the next wait
        co_await engine::NextFrame();
        log.push_back("never");
    }
};

class RoutineTest : public testsupport::WorldTest {
protected:
    // The WorldTest base is constructed before this initialiser runs, and the objects created here
    // rely on that order.
    Host& host = GameObject::Create("host").AddComponent<Host>();
};

TEST_F(RoutineTest, NextFrameRunsOncePerFrameAndStartsAtOnce) {
    host.StartRoutine(host.Frames(3));
    EXPECT_EQ(host.log, (std::vector<std::string>{"frame0"}));
    Step();
    EXPECT_EQ(host.log.size(), 2u);
    // Frames(3) logs frame0 at the start, frame1 in the first step and frame2 in the second; the
    // third step leaves the loop and logs done.
    Step(2);
    EXPECT_EQ(host.log.back(), "done");
    EXPECT_EQ(world.RunningRoutines(), 0u);
}

// One row of the clock test: how fast scaled time runs, how many frames of 0.1 s pass, and which
// of the two 0.5 s waits should be over by then.
struct WaitCase {
    const char* name;
    float timeScale;
    int frames;
    bool scaledDone;
    bool realDone;
};

class RoutineWaitTest : public RoutineTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(RoutineWaitTest, SecondsFollowTheirClock) {
    const WaitCase c = GetParam();
    engine::Time::SetTimeScale(c.timeScale);
    host.StartRoutine(host.Seconds(0.5f));
    host.StartRoutine(host.Realtime(0.5f));
    // Four frames make 0.4 s, short of the 0.5 s wait, and six make 0.6 s. At half speed six
    // frames give 0.3 s of scaled time, and eleven give 0.55 s. The counts stay a frame away from
    // exactly 0.5 s, so float rounding cannot decide a case.
    Step(c.frames, 0.1f);
    const bool scaled = std::find(host.log.begin(), host.log.end(), "scaled") != host.log.end();
    const bool real = std::find(host.log.begin(), host.log.end(), "real") != host.log.end();
    EXPECT_EQ(scaled, c.scaledDone) << c.name;
    EXPECT_EQ(real, c.realDone) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Clocks, RoutineWaitTest,
                         ::testing::Values(WaitCase{"before", 1.0f, 4, false, false},
                                           WaitCase{"after", 1.0f, 6, true, true},
                                           WaitCase{"paused", 0.0f, 50, false, true},
                                           WaitCase{"half speed", 0.5f, 6, false, true},
                                           WaitCase{"half speed later", 0.5f, 11, true, true}),
                         [](const auto& p) {
                             // GoogleTest accepts only letters, digits and underscores in
                             // parameter names, so the spaces have to go.
                             std::string n = p.param.name;
                             std::replace(n.begin(), n.end(), ' ', '_');
                             return n;
                         });

TEST_F(RoutineTest, WaitUntilAndWhileCheckOncePerFrame) {
    host.StartRoutine(host.Until());
    host.StartRoutine(host.While());
    // Set before the first frame, so While() finds a reason to keep waiting when it is first
    // polled. It was started with flag false and did not end then, because the start does not test
    // the condition.
    host.flag = true;
    Step();
    EXPECT_EQ(host.log, (std::vector<std::string>{"until"}));
    host.flag = false;
    Step();
    EXPECT_EQ(host.log, (std::vector<std::string>{"until", "while"}));
}

TEST_F(RoutineTest, PredicateTrueAtStartStillWaitsAFrame) {
    host.flag = true;
    host.StartRoutine(host.Until());
    EXPECT_TRUE(host.log.empty());
    Step();
    EXPECT_EQ(host.log, (std::vector<std::string>{"until"}));
}

TEST_F(RoutineTest, AwaitingAChildResumesWhenItEnds) {
    host.StartRoutine(host.Parent());
    EXPECT_EQ(host.log, (std::vector<std::string>{"parent-begin", "child-begin"}));
    Step();
    // Both ends fall in one frame: the parent resumes as soon as the child finishes, not a frame
    // later.
    EXPECT_EQ(host.log, (std::vector<std::string>{"parent-begin", "child-begin", "child-end", "parent-end"}));
}

TEST_F(RoutineTest, ChildThatEndsAtOnceDoesNotCostAFrame) {
    host.StartRoutine(host.ParentOfImmediate());
    EXPECT_EQ(host.log, (std::vector<std::string>{"after-immediate"}));
    Step();
    EXPECT_EQ(host.log.back(), "next");
}

TEST_F(RoutineTest, StopByHandleEndsIt) {
    auto handle = host.StartRoutine(host.Frames(10));
    Step();
    host.StopRoutine(handle);
    // Stopping clears the caller's own handle as well. The log keeps frame0 and frame1, and the
    // three later steps add nothing.
    EXPECT_FALSE(handle);
    Step(3);
    EXPECT_EQ(host.log.size(), 2u);
    EXPECT_EQ(world.RunningRoutines(), 0u);
}

TEST_F(RoutineTest, OwnerDestroyedMidWaitEndsIt) {
    host.StartRoutine(host.Seconds(1.0f));
    Step();
    // Destroys the component that host refers to, so nothing below may touch host.
    GameObject::Destroy(host.gameObject());
    EXPECT_EQ(world.RunningRoutines(), 0u);
    // Runs well past the one-second wait, to show that nothing tries to resume into the destroyed
    // owner.
    Step(100);
    SUCCEED();
}

TEST_F(RoutineTest, DeactivatingTheObjectEndsItsRoutines) {
    host.StartRoutine(host.Frames(10));
    host.gameObject().SetActive(false);
    EXPECT_EQ(world.RunningRoutines(), 0u);
    // Reactivation does not bring the routine back: the log still holds just frame0 after three
    // more frames.
    host.gameObject().SetActive(true);
    Step(3);
    EXPECT_EQ(host.log.size(), 1u);
}

TEST_F(RoutineTest, RoutineThatDeactivatesItsOwnObjectEndsSafely) {
    host.StartRoutine(host.SelfDeactivate());
    // The routine runs on after switching its own object off, up to its next wait, and is not
    // resumed from there.
    Step(3);
    EXPECT_EQ(host.log, (std::vector<std::string>{"after-deactivate"}));
    EXPECT_EQ(world.RunningRoutines(), 0u);
}

TEST_F(RoutineTest, StartOnInactiveObjectIsRefused) {
    testsupport::LogCapture log;
    host.gameObject().SetActive(false);
    // A refused start gives back an empty handle and logs a message instead of throwing.
    EXPECT_FALSE(host.StartRoutine(host.Frames(1)));
    EXPECT_TRUE(log.Contains("inactive"));
}

TEST_F(RoutineTest, ExceptionIsLoggedOrCaughtByTheParent) {
    testsupport::LogCapture log;
    host.StartRoutine(host.Throwing());
    // Both routines fail in the same frame. The first has no parent to catch the exception, so it
    // is logged; the second turns it into a log entry of its own, and neither stays registered.
    host.StartRoutine(host.CatchesChild());
    Step(2);
    EXPECT_TRUE(log.Contains("routine boom"));
    EXPECT_EQ(host.log, (std::vector<std::string>{"caught"}));
    EXPECT_EQ(world.RunningRoutines(), 0u);
}

}  // namespace
