/*
 * Plays short generated tones through the game's audio manager and checks playlist order, fades,
 * on/off switches and scene changes without real waiting. The fixture replaces the audio clock
 * with its own counter and the preferences with a store in memory. Make builds a manager with its
 * clips, Initialize starts the music, and Run moves counter and frames forward together, after
 * which a test reads the manager and its channels. Clock and store are process-wide, so TearDown
 * takes both back.
 */
#include <gtest/gtest.h>

#include <future>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/services/MemoryPreferenceStore.h"
#include "engine/core/Scene.h"
#include "game/audio/AudioManager.h"
#include "game/manager/GameManager.h"
#include "game/shell/MainMenu.h"
#include "game/persistence/PreferencesManager.h"
#include "tests/support/WorldFixture.h"

namespace {

using game::AudioManager;
using game::Clip;

// A constant level in mono at 8000 samples a second, since only name and length matter: 1.0 s
// gives 8000 samples, 0.05 s gives 400.
Clip Tone(const char* name, float seconds) {
    return engine::AudioClip::FromSamples(std::vector<float>(static_cast<std::size_t>(8000 * seconds), 0.1f), 1, 8000, name);
}

// A future that already holds its clip. The promise may end with the call, because the shared
// state lives on in the returned future.
std::shared_future<Clip> Ready(Clip c) {
    std::promise<Clip> p;
    p.set_value(std::move(c));
    return p.get_future().share();
}

class AudioManagerTest : public testsupport::WorldTest {
protected:
    void SetUp() override {
        // The clock reads a member of this fixture, so it must be unset before the fixture goes.
        engine::AudioDevice::SetClock([this] { return now; });
        game::PreferencesManager::SetStore(std::make_unique<engine::MemoryPreferenceStore>());
    }
    void TearDown() override {
        engine::World::Get().DestroyAll();
        game::PreferencesManager::SetStore(nullptr);
        engine::AudioDevice::SetClock(nullptr);
    }

    // Leaves Initialize to the test, so that preferences can be set first. The playlist becomes
    // theme, a, b, one second each.
    AudioManager& Make() {
        engine::World::ConstructionScope scope(world);
        auto& am = engine::GameObject::Create("audio").AddComponent<AudioManager>();
        AudioManager::Clips clips;
        clips.mainTheme = Ready(Tone("theme", 1.0f));
        clips.music = {Ready(Tone("a", 1.0f)), Ready(Tone("b", 1.0f))};
        clips.touchSound = Tone("touch", 0.05f);
        clips.moneySound = Tone("money", 0.05f);
        am.SetClips(std::move(clips));
        return am;
    }
    // Advances the silent device's clock with the frames.
    void Run(float seconds, float dt = 0.1f) {
        // The clock moves before each frame, so the frame already sees the new time. Only whole
        // frames run: Run(1.05f) takes eleven steps of 0.1 and ends at 1.1 s, just past a
        // one-second clip.
        for (float t = 0; t < seconds; t += dt) {
            now += static_cast<double>(dt);
            Step(1, dt);
        }
    }
    double now = 0.0;
};

TEST_F(AudioManagerTest, PlaylistStartsWithTheThemeAndWrapsToIt) {
    AudioManager& am = Make();
    am.Initialize(true);
    ASSERT_EQ(am.Playlist().size(), 3u);
    EXPECT_EQ(am.Playlist()[0].get()->Name(), "theme");
    EXPECT_TRUE(am.IsPlaying());
    Run(1.05f);
    EXPECT_EQ(am.PlaylistIndex(), 1);
    Run(2.1f);
    EXPECT_EQ(am.PlaylistIndex(), 0) << "after the last clip the main theme plays again";
}

TEST_F(AudioManagerTest, ATuneStillInTheMakingStartsWhenReadyWithoutHoldingTheFrame) {
    AudioManager* am = nullptr;
    std::promise<Clip> theme;
    {
        engine::World::ConstructionScope scope(world);
        am = &engine::GameObject::Create("audio").AddComponent<AudioManager>();
        AudioManager::Clips clips;
        clips.mainTheme = theme.get_future().share();
        clips.music = {Ready(Tone("a", 1.0f))};
        clips.touchSound = Tone("touch", 0.05f);
        clips.moneySound = Tone("money", 0.05f);
        am->SetClips(std::move(clips));
    }
    am->Initialize(true);
    Run(0.5f);
    EXPECT_TRUE(am->IsPlaying()) << "the music is on its way";
    EXPECT_FALSE(am->MusicChannel().IsPlaying());
    EXPECT_EQ(am->PlaylistIndex(), 0) << "waiting does not skip the theme";
    theme.set_value(Tone("theme", 1.0f));
    Run(0.2f);
    ASSERT_TRUE(am->MusicChannel().IsPlaying());
    EXPECT_EQ(am->MusicChannel().Clip()->Name(), "theme");
}

TEST_F(AudioManagerTest, InitializeWhilePlayingDoesNotRestart) {
    AudioManager& am = Make();
    am.Initialize(true);
    Run(1.05f);
    // The theme has ended and index 1 plays; a restart would put the index back to 0.
    am.Initialize(true);
    EXPECT_EQ(am.PlaylistIndex(), 1);
}

TEST_F(AudioManagerTest, BackFromARaceTheMenuKeepsTheTuneThatPlays) {
    AudioManager& am = Make();
    // The menu scene's setup keeps a reference to the manager, so the object must outlive the
    // scene loads.
    engine::GameObject::DontDestroyOnLoad(am.gameObject());
    world.RegisterScene("MainMenu", [&am] {
        engine::GameObject::Create("MainMenu").AddComponent<game::MainMenu>().SetParts({nullptr, &am, nullptr});
    });
    world.RegisterScene("Game", [] {});
    world.LoadSceneNow("MainMenu");
    Run(0.2f);
    EXPECT_TRUE(am.IsPlaying());
    Run(1.0f);
    // About 1.2 s have played, so the second clip has just begun. The 0.4 s that follow cannot
    // finish it; the index would change only if the menu started the music anew.
    ASSERT_EQ(am.PlaylistIndex(), 1);
    engine::SceneManager::LoadScene("Game");
    Run(0.2f);
    engine::SceneManager::LoadScene("MainMenu");
    Run(0.2f);
    EXPECT_TRUE(am.IsPlaying());
    EXPECT_EQ(am.PlaylistIndex(), 1);
}

TEST_F(AudioManagerTest, MusicOffPlaysNothingAndPauseRunsItsCallbackAtOnce) {
    game::PreferencesManager::SetMusicEnabled(false);
    AudioManager& am = Make();
    am.Initialize(true);
    EXPECT_FALSE(am.IsPlaying());
    am.ResumeMusic();
    Step();
    EXPECT_FALSE(am.MusicChannel().IsPlaying());
    bool called = false;
    // No frame runs between the call and the check, so the callback has to come from inside
    // PauseMusic.
    am.PauseMusic([&] { called = true; });
    EXPECT_TRUE(called);
}

TEST_F(AudioManagerTest, SwitchingMusicOffStopsAtOnceAndOnRestartsFromTheTheme) {
    AudioManager& am = Make();
    am.Initialize(true);
    Run(1.05f);
    am.SetMusicEnabled(false);
    EXPECT_FALSE(am.MusicChannel().IsPlaying());
    EXPECT_FALSE(am.IsPlaying());
    am.SetMusicEnabled(true);
    EXPECT_TRUE(am.IsPlaying());
}

TEST_F(AudioManagerTest, EffectsOffSilencesEffectsButNotMusic) {
    AudioManager& am = Make();
    am.Initialize(true);
    am.SetSoundsEnabled(false);
    am.PlayTouchSound(1.0f);
    am.PlayMoneySound(1.0f);
    EXPECT_EQ(am.EffectsChannel().OneShotsPlaying(), 0);
    EXPECT_TRUE(am.MusicChannel().IsPlaying());
    am.SetSoundsEnabled(true);
    am.PlayTouchSound(1.0f);
    // One, not three: the two effects asked for while sounds were off were dropped, not held back.
    EXPECT_EQ(am.EffectsChannel().OneShotsPlaying(), 1);
}

TEST_F(AudioManagerTest, FadesTakeTheirTime) {
    AudioManager& am = Make();
    am.Initialize(true);
    am.MusicChannel().SetVolume(0.8f);
    bool paused = false;
    am.PauseMusic([&] { paused = true; });
    // The fade is bracketed: still under way after about 0.9 s, over with its callback called
    // after about 1.2 s.
    Run(0.9f);
    EXPECT_FALSE(paused);
    EXPECT_GT(am.MusicChannel().Volume(), 0.0f);
    Run(0.3f);
    EXPECT_TRUE(paused);
    EXPECT_FLOAT_EQ(am.MusicChannel().Volume(), 0.0f);
    EXPECT_FALSE(am.IsPlaying());
    am.ResumeMusic();
    Run(AudioManager::MusicVolume + 0.2f);
    EXPECT_FLOAT_EQ(am.MusicChannel().Volume(), AudioManager::MusicVolume);
    EXPECT_TRUE(am.IsPlaying());
}

TEST_F(AudioManagerTest, SecondInstanceRemovesItself) {
    AudioManager& first = Make();
    engine::GameObject::Create("other").AddComponent<AudioManager>();
    Step();
    EXPECT_EQ(AudioManager::Instance(), &first);
    EXPECT_EQ(world.Find("other"), nullptr);
}

}  // namespace
