#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/render/Screen.h"
#include "tests/support/WorldFixture.h"

namespace {

using engine::InputScript;
using engine::ScriptAction;
using engine::Vec2;
using Kind = engine::ScriptAction::Kind;

TEST(InputScriptParse, ReadsEveryActionWithItsTime) {
    std::string error;
    const auto script = InputScript::Parse(
        "# a comment line\n"
        "frame 3 touch-down 1 540 960   # trailing comment\n"
        "frame 4 touch-move 1 50% 25%\n"
        "time 0.5 touch-up 1 540 960\n"
        "frame 6 touch-cancel 2\n"
        "frame 7 mouse-down 10 20 right\n"
        "frame 8 mouse-up 10 20\n"
        "frame 9 mouse-move 1.5 2.5\n"
        "\n"
        "frame 10 key space\n"
        "frame 11 screenshot out/a.png\n"
        "time 2 quit\n",
        error);
    ASSERT_TRUE(script) << error;
    const auto& a = script->Actions();
    // The comment line and the blank line add no action, and the rest keep the order of the text
    // even where frame and time entries mix.
    ASSERT_EQ(a.size(), 10u);
    EXPECT_EQ(a[0].kind, Kind::TouchDown);
    EXPECT_EQ(a[0].frame, 3);
    EXPECT_EQ(a[0].id, 1);
    EXPECT_EQ(a[0].Point(1080, 1920), (Vec2{540, 960}));
    // A percentage is resolved against the size passed in, 50% of 1000 and 25% of 2000, so one
    // script fits different screens.
    EXPECT_EQ(a[1].Point(1000, 2000), (Vec2{500, 500}));
    EXPECT_TRUE(a[2].byTime);
    EXPECT_DOUBLE_EQ(a[2].time, 0.5);
    EXPECT_EQ(a[3].kind, Kind::TouchCancel);
    // The field holds a finger for touches and a button for the mouse; a mouse line without a
    // button means 0.
    EXPECT_EQ(a[4].id, 1);  // right button
    EXPECT_EQ(a[5].id, 0);
    EXPECT_EQ(a[7].key, SDLK_SPACE);
    EXPECT_EQ(a[8].path, "out/a.png");
    EXPECT_TRUE(script->HasQuit());
}

TEST(InputScriptParse, BadLinesAreNamedAndNothingIsPlayed) {
    struct Case {
        const char* text;
        const char* says;
    };
    const std::vector<Case> cases = {
        {"frame 1 quit\nframe x quit\n", "line 2: bad frame 'x'"},
        {"frame 0 quit", "line 1: bad frame '0'"},
        {"time -1 quit", "bad time"},
        {"time nan quit", "bad time"},
        {"when 3 quit", "unknown action 'when'"},
        {"frame 3 tap playButton", "'tap' is a step"},
        {"tap", "expected an element path"},
        {"wait x soon", "bad seconds 'soon'"},
        {"slide AgeGatePopup/ageSlider", "expected a slider value"},
        {"frame 3 jump", "unknown action 'jump'"},
        {"frame 3 touch-down 1 540", "expected x and y"},
        {"frame 3 mouse-up 100 1e39", "expected x and y"},  // far off any screen
        {"frame 3 mouse-up 100 -2000000", "expected x and y"},
        {"frame 3 touch-move 1 1e35% 5", "expected x and y"},
        {"slide Settings/music 1e39", "expected a slider value"},
        {"frame 3 touch-down one 5 5", "expected a finger id"},
        {"frame 3 touch-down 1 5 5 extra", "unexpected 'extra'"},
        {"frame 3 mouse-down 5 5 thumb", "unknown mouse button 'thumb'"},
        {"frame 3 key nosuchkey", "unknown key 'nosuchkey'"},
        {"frame 3 screenshot", "expected a file name"},
        {"frame 3", "expected 'frame N' or 'time S' and an action"},
        // Control characters reach the terminal escaped, never raw.
        {"frame 3 \x1b[2Jquit", "unknown action '\\x1B[2Jquit'"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(InputScript::Parse(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.text << " -> " << error;
    }
    std::string error;
    EXPECT_FALSE(InputScript::Load("/nonexistent/laneloop/script.txt", error));
    EXPECT_NE(error.find("cannot read the script"), std::string::npos);
}

// A huge line is refused by its length: the message stays short.
TEST(InputScriptParse, AnOverlongLineIsRefusedWithoutEchoingIt) {
    const std::string text = "frame 1 quit\nframe 2 " + std::string(50 * 1024 * 1024, 'x') + "\n";
    std::string error;
    EXPECT_FALSE(InputScript::Parse(text, error));
    EXPECT_NE(error.find("line 2: longer than"), std::string::npos) << error.substr(0, 200);
    EXPECT_LT(error.size(), 200u);
}

// Notes the frame in which the game saw each input.
class Probe : public engine::Component {
public:
    void Update() override {
        // Taken from the engine's own clock, so an input delivered a frame early or late shows up
        // in the note.
        const auto frame = engine::Time::FrameCount();
        for (const auto& t : engine::Input::Touches()) {
            // Began and Ended each last one frame, so a touch leaves one note for each; the frames
            // between add nothing.
            if (t.phase == engine::TouchPhase::Began) seen.push_back("down " + std::to_string(t.fingerId) + " @" + std::to_string(frame));
            if (t.phase == engine::TouchPhase::Ended) seen.push_back("up " + std::to_string(t.fingerId) + " @" + std::to_string(frame));
        }
        if (engine::Input::GetMouseButtonDown(0)) {
            const Vec2 p = engine::Input::MousePosition();
            seen.push_back("mouse " + std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y)) + " @" +
                           std::to_string(frame));
        }
        if (engine::Input::GetKeyDown(SDLK_p)) seen.push_back("key @" + std::to_string(frame));
    }
    std::vector<std::string> seen;
};

class ScriptPlayer : public testsupport::WorldTest {
protected:
    // The world holds the system and this is a reference into it, so the script player can be
    // given the same input system that the world updates.
    engine::InputSystem& input = world.AddSystem<engine::InputSystem>();
};

TEST_F(ScriptPlayer, InputsArriveInTheirFramesAndShotsAfterThem) {
    // Not the usual size, so the 50% and 10% below must come out as 500 and 200 from the current
    // screen.
    engine::Screen::SetSize(1000, 2000);
    std::string error;
    auto script = InputScript::Parse(
        "frame 1 touch-down 4 10 10\n"
        "frame 3 touch-up 4 10 10\n"
        "time 0.08 mouse-down 50% 10%\n"  // 0.08 s: frame 5 at 60 frames per second
        "frame 6 key p\n"
        "frame 6 screenshot a.png\n"
        "frame 6 screenshot b.png\n"
        "frame 8 quit\n",
        error);
    ASSERT_TRUE(script) << error;
    auto& player = world.AddSystem<engine::InputScriptPlayer>(std::move(*script), input);
    auto& probe = engine::GameObject::Create("Probe").AddComponent<Probe>();
    // Comes before the first step so that the touch for frame 1 is already waiting when frame 1
    // updates.
    player.Prime(world);
    std::vector<std::string> shots;
    long quitAt = 0;
    // The limit of 10 ends the loop if the quit does not come, and quitAt then stays 0 and fails
    // the check below.
    for (long frame = 1; frame <= 10 && quitAt == 0; ++frame) {
        Step();
        // Asked after the step, so a screenshot in frame 6 belongs to a frame in which the key of
        // frame 6 was already seen.
        const auto after = player.FrameDrawn(frame, world.Clock().unscaledTime);
        for (const auto& s : after.screenshots) shots.push_back(s + " @" + std::to_string(frame));
        if (after.quit) quitAt = frame;
    }
    EXPECT_EQ(probe.seen, (std::vector<std::string>{"down 4 @1", "up 4 @3", "mouse 500,200 @5", "key @6"}));
    // Two shots in one frame both come back, in the order of the script.
    EXPECT_EQ(shots, (std::vector<std::string>{"a.png @6", "b.png @6"}));
    EXPECT_EQ(quitAt, 8);
    EXPECT_TRUE(player.Finished());
    // The screen size is shared by the whole test program, so it is set to 1080 by 1920 again for
    // the tests that follow.
    engine::Screen::SetSize(1080, 1920);
}

}  // namespace
