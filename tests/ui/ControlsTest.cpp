// The small controls: tap protection and click sound, switches and their
// events, the content toggle's slide, the safe area and the flexible grid.
#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/render/Screen.h"
#include "engine/services/MemoryPreferenceStore.h"
#include "engine/ui/Image.h"
#include "game/audio/AudioManager.h"
#include "game/persistence/PreferencesManager.h"
#include "game/ui/ContentToggle.h"
#include "game/ui/ControlAnimations.h"
#include "game/ui/FlexibleGridLayoutGroup.h"
#include "game/ui/MusicSwitch.h"
#include "game/ui/ScreenSafeArea.h"
#include "game/ui/Switch.h"
#include "game/ui/UIButton.h"
#include "tests/ui/PopupsFixture.h"

namespace {

using engine::Vec2;

// Wraps a clip in a future that is already fulfilled, so the audio manager gets its theme without
// any loading thread. The value stays available after the promise is gone, because the shared
// future keeps its state alive.
std::shared_future<game::Clip> Ready(game::Clip c) {
    std::promise<game::Clip> p;
    p.set_value(std::move(c));
    return p.get_future().share();
}

// Common ground for the control tests: a stopped audio clock, so that the number of one-shots
// playing can serve as a count of sounds started, and an empty in-memory preference store, so that
// each test begins like a new device.
class ControlsTest : public popuptest::PopupsTest {
protected:
    ControlsTest() {
        engine::AudioDevice::SetClock([] { return 0.0; });  // one-shots never end
        game::PreferencesManager::SetStore(std::make_unique<engine::MemoryPreferenceStore>());
    }
    ~ControlsTest() override {
        // Objects go first, while the store and the clock they may use are still in place.
        world.DestroyAll();
        game::PreferencesManager::SetStore(nullptr);
        engine::AudioDevice::SetClock(nullptr);
    }

    game::AudioManager& MakeAudio() {
        engine::World::ConstructionScope scope(world);
        auto& am = engine::GameObject::Create("Audio").AddComponent<game::AudioManager>();
        auto tone = [](const char* name) {
            // 8000 samples on one channel at 8000 Hz make a clip of one second.
            return engine::AudioClip::FromSamples(std::vector<float>(8000, 0.1f), 1, 8000, name);
        };
        game::AudioManager::Clips clips;
        clips.mainTheme = Ready(tone("theme"));
        clips.touchSound = tone("touch");
        clips.moneySound = tone("money");
        am.SetClips(std::move(clips));
        return am;
    }

    struct Pressable {
        engine::GameObject* object;
        engine::Button* button;
        game::UIButton* ui;
    };
    Pressable MakeButton(bool disableOnClick, bool disableTempOnClick) {
        engine::World::ConstructionScope scope(world);
        auto& go = Element("Button", nullptr, 300, 300, 200, 100);
        go.AddComponent<engine::Image>();
        auto& b = go.AddComponent<engine::Button>();
        auto& ui = go.AddComponent<game::UIButton>();
        ui.SetDisableOnClick(disableOnClick);
        ui.SetDisableTempOnClick(disableTempOnClick);
        return {&go, &b, &ui};
    }
};

// The two flags are the input; the last two fields say whether the button should be inert right
// after a click and again when over a second has passed.
struct TapCase {
    const char* name;
    bool disableOnClick;
    bool disableTempOnClick;
    bool inertAfterClick;
    bool inertAfterASecond;
};

class ButtonTapProtection : public ControlsTest, public ::testing::WithParamInterface<TapCase> {};

// Takes one button through two taps and a wait. With only the temporary flag the first tap counts
// and makes the button inert, the second is swallowed so the count stays 1, and after 70 frames of
// 1/60 s, about 1.17 s, the button works again. With neither flag both taps count.
TEST_P(ButtonTapProtection, ClickLeavesTheButtonInertAsAsked) {
    const TapCase& c = GetParam();
    auto b = MakeButton(c.disableOnClick, c.disableTempOnClick);
    int clicks = 0;
    auto sub = b.button->OnClick().Subscribe([&] { ++clicks; });
    Click({300, 300});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(!b.button->Interactable(), c.inertAfterClick);
    Click({300, 300});
    EXPECT_EQ(clicks, c.inertAfterClick ? 1 : 2) << "a second tap while inert is no click";
    Step(70);  // over a second
    EXPECT_EQ(!b.button->Interactable(), c.inertAfterASecond);
}

// In the last case both flags are set and the lasting one has to win: the end of the one-second
// pause must not bring the button back.
INSTANTIATE_TEST_SUITE_P(Cases, ButtonTapProtection,
                         ::testing::Values(TapCase{"Plain", false, false, false, false},
                                           TapCase{"UntilDisabled", true, false, true, true},
                                           TapCase{"ForASecond", false, true, true, false},
                                           TapCase{"BothFirstWins", true, true, true, true}),
                         [](const auto& p) { return std::string(p.param.name); });

// No frame is stepped between the two SetActive calls or before the check, so the button has to be
// restored within the calls themselves.
TEST_F(ControlsTest, DisabledOnClickButtonWakesUpWithItsObject) {
    auto b = MakeButton(true, false);
    Click({300, 300});
    ASSERT_FALSE(b.button->Interactable());
    b.object->SetActive(false);
    b.object->SetActive(true);
    EXPECT_TRUE(b.button->Interactable());
}

// Three clicks with one sound: the first meets an inert button, the second plays, and the third
// falls on a button whose sound is off. As the clock stands still, the count staying at 1 means
// that no new sound began, not that an old one ended.
TEST_F(ControlsTest, ClickSoundOnlyForAnInteractableButtonWithSound) {
    auto& audio = MakeAudio();
    auto b = MakeButton(false, false);
    b.button->SetInteractable(false);
    Click({300, 300});
    EXPECT_EQ(audio.EffectsChannel().OneShotsPlaying(), 0) << "inert: no sound";
    b.button->SetInteractable(true);
    Click({300, 300});
    EXPECT_EQ(audio.EffectsChannel().OneShotsPlaying(), 1);
    b.ui->SetDisableSound(true);
    Click({300, 300});
    EXPECT_EQ(audio.EffectsChannel().OneShotsPlaying(), 1);
}

class SwitchTest : public ControlsTest {
protected:
    // The switch is added last, when its image, knob and animator are already on the object. The
    // animator's controller supplies the "Active" flag and the "On" state that the tests read.
    game::Switch& MakeSwitch() {
        engine::World::ConstructionScope scope(world);
        auto& go = Element("Switch", nullptr, 500, 500, 170, 90);
        go.AddComponent<engine::Image>();
        Element("Knob", &go, 0, 0, 70, 70);
        go.AddComponent<engine::Animator>().SetController(game::ControlAnimations::Switch());
        return go.AddComponent<game::Switch>();
    }
};

// Setting the value from code must move the animator without raising an event; only the click is
// reported. The switch was on by then, so the single event carries false.
TEST_F(SwitchTest, CodeSetsTheLookSilentlyAndAClickRaisesExactlyOneEvent) {
    auto& s = MakeSwitch();
    std::vector<bool> events;
    auto sub = s.OnValueChanged().Subscribe([&](bool v) { events.push_back(v); });
    auto* animator = s.gameObject().GetComponent<engine::Animator>();
    s.SetActive(true);
    EXPECT_TRUE(animator->GetBool("Active"));
    // The flag changes at once, but the animator needs frames to arrive in its new state; 20
    // frames are a third of a second.
    Step(20);
    EXPECT_EQ(animator->CurrentStateName(), "On");
    EXPECT_TRUE(events.empty());

    Click({500, 500});
    EXPECT_EQ(events, std::vector<bool>{false});
    EXPECT_FALSE(s.Active());
    EXPECT_FALSE(animator->GetBool("Active"));
}

// The preference store is empty here, so the switch being on shows the default for music. One
// click then has to reach three places: the stored preference, the manager's setting and the
// playing channel.
TEST_F(SwitchTest, MusicSwitchIsOnForANewDeviceAndTurningItOffStopsTheMusic) {
    auto& audio = MakeAudio();
    // Started before the switch exists, so that there is music playing for the click to stop.
    audio.Initialize(true);
    game::Switch* s = nullptr;
    {
        engine::World::ConstructionScope scope(world);
        s = &MakeSwitch();
        s->gameObject().AddComponent<game::MusicSwitch>();
    }
    EXPECT_TRUE(s->Active());
    ASSERT_TRUE(audio.IsPlaying());
    // The checks follow without a Step, so a fade over several frames would fail the last of them.
    Click({500, 500});
    EXPECT_FALSE(game::PreferencesManager::MusicEnabled());
    EXPECT_FALSE(audio.MusicEnabled());
    EXPECT_FALSE(audio.MusicChannel().IsPlaying()) << "at once, no fade";
}

class ContentToggleTest : public ControlsTest {
protected:
    // The content is handed over before the starting state is set, and it is 400 high, which is
    // the height the toggle has to remember and return to.
    game::ContentToggle& MakeToggle(bool expanded) {
        engine::World::ConstructionScope scope(world);
        content = &Element("Content", nullptr, 500, 800, 600, 400);
        auto& header = Element("Header", nullptr, 500, 500, 600, 100);
        auto& toggle = header.AddComponent<game::ContentToggle>();
        toggle.SetTargetContent(content);
        toggle.SetActive(expanded);
        return toggle;
    }
    float Height() const { return content->GetComponent<engine::RectTransform>()->SizeDelta().y; }
    engine::GameObject* content = nullptr;
};

// Follows the height through a full cycle: 400 as built, 0 once collapsed, somewhere between
// during the slide, 400 when open and 0 again. The click in the middle of the slide must not turn
// it round.
TEST_F(ContentToggleTest, ClickDuringASlideIsIgnored) {
    auto& t = MakeToggle(false);
    // The first frame is what collapses the content; its full height has to be remembered before
    // that, or there would be nothing to expand to.
    Step();
    EXPECT_FLOAT_EQ(t.InitialHeight(), 400.0f);
    EXPECT_FLOAT_EQ(Height(), 0.0f) << "collapsed from the first frame";

    t.Click();
    EXPECT_TRUE(t.Busy());
    Step(5);
    // Five frames, about 0.08 s, must land inside the slide; a much shorter slide would already be
    // at 400 and fail the upper bound.
    const float midway = Height();
    EXPECT_GT(midway, 0.0f);
    EXPECT_LT(midway, 400.0f);
    t.Click();
    EXPECT_TRUE(t.Active()) << "still expanding";
    // Half a second more is enough for the rest of the slide, and only then is a click accepted
    // again.
    Step(30);
    EXPECT_FALSE(t.Busy());
    EXPECT_FLOAT_EQ(Height(), 400.0f);

    t.Click();
    Step(30);
    EXPECT_FALSE(t.Active());
    EXPECT_FLOAT_EQ(Height(), 0.0f);
}

// The area is in pixels, while the expected anchors are fractions of the screen from 0 to 1.
struct SafeAreaCase {
    const char* name;
    engine::Rect area;
    Vec2 anchorMin;
    Vec2 anchorMax;
};

class SafeAreaTest : public ControlsTest, public ::testing::WithParamInterface<SafeAreaCase> {};

// The override is set before the component is added and the anchors are read without a Step, so
// the component has to apply the area as soon as it is added.
TEST_P(SafeAreaTest, AnchorsCoverTheSafeArea) {
    const SafeAreaCase& c = GetParam();
    engine::Screen::SetSafeAreaOverride(c.area);
    auto& go = engine::GameObject::Create("Safe", canvasObject);
    go.AddComponent<engine::RectTransform>().Stretch();
    go.AddComponent<game::ScreenSafeArea>();
    const auto* rt = go.GetComponent<engine::RectTransform>();
    EXPECT_FLOAT_EQ(rt->AnchorMin().x, c.anchorMin.x);
    EXPECT_FLOAT_EQ(rt->AnchorMin().y, c.anchorMin.y);
    EXPECT_FLOAT_EQ(rt->AnchorMax().x, c.anchorMax.x);
    EXPECT_FLOAT_EQ(rt->AnchorMax().y, c.anchorMax.y);
    EXPECT_EQ(rt->OffsetMin(), Vec2(0.0f, 0.0f)) << "offsets are left alone";
}

// Each anchor is an edge divided by the screen size of 1080 by 1920. For the notch case 96 / 1920
// = 0.05 and (96 + 1728) / 1920 = 0.95; for the landscape case 108 / 1080 = 0.1 and (108 + 864) /
// 1080 = 0.9.
INSTANTIATE_TEST_SUITE_P(Cases, SafeAreaTest,
                         ::testing::Values(SafeAreaCase{"FullScreen", {0, 0, 1080, 1920}, {0, 0}, {1, 1}},
                                           SafeAreaCase{"NotchAndHomeBar", {0, 96, 1080, 1728}, {0, 0.05f}, {1, 0.95f}},
                                           SafeAreaCase{"Landscape", {108, 0, 864, 1920}, {0.1f, 0}, {0.9f, 1}}),
                         [](const auto& p) { return std::string(p.param.name); });

// Here the area changes after the component is in place, so it has to be noticed during a frame.
// The new lower edge gives 192 / 1920 = 0.1.
TEST_F(ControlsTest, SafeAreaFollowsAChangedArea) {
    auto& go = engine::GameObject::Create("Safe", canvasObject);
    go.AddComponent<engine::RectTransform>().Stretch();
    go.AddComponent<game::ScreenSafeArea>();
    engine::Screen::SetSafeAreaOverride(engine::Rect{0, 192, 1080, 1728});
    Step();
    EXPECT_FLOAT_EQ(go.GetComponent<engine::RectTransform>()->AnchorMin().y, 0.1f);
}

// The width comes from the parent and not from the cell size: (1000 - 20 - 20) / 3 = 320. Taking
// off the two gaps of 15 as well would give 310. Of the cell size only the height of 120 is used;
// the width of 50 is ignored.
TEST_F(ControlsTest, FlexibleGridCellsShareTheParentWidth) {
    auto& parent = Element("Parent", nullptr, 540, 500, 1000, 600);
    auto& gridObject = engine::GameObject::Create("Grid", &parent);
    gridObject.AddComponent<engine::RectTransform>().Stretch();
    auto& grid = gridObject.AddComponent<game::FlexibleGridLayoutGroup>();
    grid.SetColumnCount(3);
    grid.SetPadding({20.0f, 20.0f, 10.0f, 10.0f});
    grid.SetSpacing({15.0f, 15.0f});
    grid.SetCellSize({50.0f, 120.0f});
    std::vector<engine::RectTransform*> cells;
    // Four cells in three columns leave the last one alone in a second row, where it must keep the
    // column width and not stretch over the row.
    for (int i = 0; i < 4; ++i) {
        auto& cell = engine::GameObject::Create("Cell", &gridObject);
        cells.push_back(&cell.AddComponent<engine::RectTransform>());
    }
    // Lays the cells out at once, so their sizes can be read without stepping the world.
    grid.Rebuild();
    EXPECT_FLOAT_EQ(cells[0]->Size().x, 320.0f) << "spacing is not subtracted";
    EXPECT_FLOAT_EQ(cells[0]->Size().y, 120.0f);
    EXPECT_FLOAT_EQ(cells[3]->Size().x, 320.0f);
}

}  // namespace
