// Scripted steps played one after another against real interface elements.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/input/InputScript.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"

namespace {

// Plays short input scripts against live buttons and sliders and checks what the elements report
// back. Play parses the text and adds a primed player to the world; Run then steps the world and
// hands each finished frame to the player until the script ends, fails or uses up its frames.
// Buttons from MakeButton write their name and the frame number into a log owned by the test, so
// the order and timing of taps can be read afterwards. Elements must exist before the steps that
// name them are run.
class ScriptStepsTest : public uitest::UiTest {
protected:
    engine::InputScriptPlayer& Play(const std::string& text) {
        std::string error;
        auto script = engine::InputScript::Parse(text, error);
        EXPECT_TRUE(script) << error;
        auto& player = world.AddSystem<engine::InputScriptPlayer>(std::move(*script), *input);
        player.Prime(world);
        return player;
    }
    // Runs frames until the script is done or failed; the failure, if any.
    std::string Run(engine::InputScriptPlayer& player, int maxFrames = 2000) {
        for (int i = 0; i < maxFrames && !player.Finished(); ++i) {
            Step();
            // The frame count and unscaled time are read after Step, so the player judges the
            // frame that has just run. A failure ends the loop at once, with its message as the
            // result.
            const auto after = player.FrameDrawn(static_cast<long>(world.Clock().frameCount), world.Clock().unscaledTime);
            if (!after.failure.empty()) return after.failure;
        }
        return player.Finished() ? "" : "not finished";
    }
    engine::Button& MakeButton(const char* name, float x, float y, std::vector<std::string>& log) {
        auto& go = Element(name, nullptr, x, y, 200, 100);
        go.AddComponent<engine::Image>();
        auto& b = go.AddComponent<engine::Button>();
        // The handler keeps a reference to the log and the bare name pointer, so the log must
        // outlive every click and the name should be a literal. A click in frame 12 on First adds
        // "First@12".
        b.OnClick().Add([&log, name] { log.emplace_back(std::string(name) + "@" + std::to_string(engine::Time::FrameCount())); });
        return b;
    }
};

TEST_F(ScriptStepsTest, StepsRunInTurnAndAWaitEndsWhenItsElementShows) {
    std::vector<std::string> log;
    MakeButton("First", 300, 300, log);
    engine::Button& second = MakeButton("Second", 700, 300, log);
    // Hidden before the script starts; otherwise the wait would be met at once and prove nothing.
    second.gameObject().SetActive(false);
    // The first tap shows the second button, which the script waits for.
    auto& firstButton = *world.Find("First")->GetComponent<engine::Button>();
    firstButton.OnClick().Add([&second] { second.gameObject().SetActive(true); });
    // The script writes "first" and "SECOND" for First and Second, so this also covers matching
    // names without regard to case.
    auto& player = Play("tap first\nwait SECOND 1\ntap Second\n");
    EXPECT_EQ(Run(player), "");
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].rfind("First@", 0), 0u);
    EXPECT_EQ(log[1].rfind("Second@", 0), 0u);
    // "First@" is six characters and "Second@" seven, so what is left of each entry is the frame
    // number.
    const int first = std::stoi(log[0].substr(6));
    const int next = std::stoi(log[1].substr(7));
    EXPECT_GT(next, first + 1);  // the second tap starts after the wait finished
}

TEST_F(ScriptStepsTest, AStepThatCannotBeDoneFailsNamingItAndWhatWasThere) {
    std::vector<std::string> log;
    MakeButton("Only", 300, 300, log);
    // The last step repeats a tap that would work, so a log of one entry proves that the failure
    // stopped the script.
    auto& missing = Play("tap Only\nwait Nowhere 0.2\ntap Only\n");
    const std::string failure = Run(missing);
    EXPECT_NE(failure.find("script line 2 (wait Nowhere 0.2)"), std::string::npos) << failure;
    EXPECT_NE(failure.find("did not show within 0.2 s"), std::string::npos) << failure;
    // The message also lists what was on screen, by path, to help find a misspelt name.
    EXPECT_NE(failure.find("Canvas/Only"), std::string::npos) << failure;
    EXPECT_EQ(log.size(), 1u);  // nothing after the failed step
}

// Headless frames race through game time; what a step waits for (a server's
// answer, a worker) comes in real time, so a wait must last in both.
TEST_F(ScriptStepsTest, AWaitLastsItsTimeOnTheWallClockToo) {
    std::vector<std::string> log;
    auto& late = MakeButton("Late", 300, 300, log);
    late.gameObject().SetActive(false);
    auto& player = Play("wait Late 0.2\ntap Late\n");
    const auto start = std::chrono::steady_clock::now();
    std::string failure;
    for (int i = 0; i < 100000 && !player.Finished() && failure.empty(); ++i) {
        // The button appears halfway through the 0.2 s wait, by real time. A wait counted in game
        // time alone could run out before that, as frames here are not paced. The loop is written
        // out instead of using Run because this check belongs between frames.
        if (std::chrono::steady_clock::now() - start >= std::chrono::milliseconds(100)) late.gameObject().SetActive(true);
        Step();
        failure = player.FrameDrawn(static_cast<long>(world.Clock().frameCount), world.Clock().unscaledTime).failure;
    }
    EXPECT_EQ(failure, "");
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(ScriptStepsTest, ATapOnSomethingThatTakesNoTapFails) {
    std::vector<std::string> log;
    MakeButton("Off", 300, 300, log).SetInteractable(false);
    auto& player = Play("tap Off\n");
    const std::string failure = Run(player);
    EXPECT_NE(failure.find("'Off' is visible but not interactable"), std::string::npos) << failure;
    EXPECT_TRUE(log.empty());
}

TEST_F(ScriptStepsTest, ASlideSetsTheValueAsADragWould) {
    auto& go = Element("ageSlider", nullptr, 540, 900, 600, 80);
    go.AddComponent<engine::Image>();
    auto& slider = go.AddComponent<engine::Slider>();
    slider.SetRange(0.0f, 99.0f);
    slider.SetWholeNumbers(true);
    std::vector<float> changes;
    slider.OnValueChanged().Add([&changes](float v) { changes.push_back(v); });
    auto& player = Play("slide Canvas/ageSlider 30\nslide ageSlider 500\n");
    EXPECT_EQ(Run(player), "");
    // Exactly two entries: each slide reports its final value once, and 500 is held at the upper
    // end, 99.
    EXPECT_EQ(changes, (std::vector<float>{30.0f, 99.0f}));  // kept in its own range
}

}  // namespace
