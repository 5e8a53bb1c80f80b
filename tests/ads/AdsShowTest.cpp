// Showing ads: the level ad after its 2-second wait and the music fade, the
// rewarded video with its loading wait, each caller's callbacks run once,
// and the callers released on every path (expired ads, a stopped wait).
#include <gtest/gtest.h>

#include <future>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "game/audio/AudioManager.h"
#include "game/ui/MessagePopup.h"
#include "game/ui/WaitingPopup.h"
#include "tests/ads/AdsFixture.h"

namespace {

using adstest::AdsTest;
using game::AdsManager;
using game::AdUnitEvents;

// A clip that is already there: the promise is filled before its future is handed out, so nothing
// waits for a load. The samples are mono at 8000 per second; 60 seconds make 480000 of them,
// longer than any test here runs.
std::shared_future<game::Clip> Tune(float seconds) {
    std::promise<game::Clip> p;
    p.set_value(engine::AudioClip::FromSamples(std::vector<float>(static_cast<std::size_t>(8000 * seconds), 0.1f), 1,
                                               8000, "tune"));
    return p.get_future().share();
}

// Drives a real AdsManager with fake units, next to a real AudioManager and MessagesManager. Run
// moves the frames and the audio clock together, the tests raise the events an ad would send, and
// Counts records which callbacks reached the caller.
class AdsShowTest : public AdsTest {
protected:
    void SetUp() override {
        AdsTest::SetUp();
        // The audio device reads its time from the fixture, and Run is what moves it on. A bare
        // Step passes a frame without audio time.
        engine::AudioDevice::SetClock([this] { return now; });
        Tune(nlohmann::json::object());
        {
            engine::World::ConstructionScope scope(world);
            audio = &engine::GameObject::Create("audio").AddComponent<game::AudioManager>();
            game::AudioManager::Clips clips;
            // The fixture's own Tune, which sets remote values, hides the function above; the
            // leading :: reaches it.
            clips.mainTheme = ::Tune(60.0f);
            audio->SetClips(std::move(clips));
            // Together with the two-second wait this puts a level ad's show about 2.25 s after the
            // request. The times in the tests are placed around that.
            audio->SetFadeDuration(0.25f);
        }
        messagesManager = &popuptest::PopupsTest::MakeManager();
        ads = &MakeManagerWithFakes();
        Step();
        audio->Initialize(true);
        Run(0.1f);
    }
    void TearDown() override {
        // The base goes first, so whatever it takes down can still ask for the time. Then the
        // clock is removed, because its lambda points at this fixture.
        AdsTest::TearDown();
        engine::AudioDevice::SetClock(nullptr);
    }
    void Run(float seconds) {
        for (float t = 0; t < seconds; t += kDt) {
            // The time moves before the frame, so the frame already sees the new time.
            now += static_cast<double>(kDt);
            Step();
        }
    }
    [[nodiscard]] bool MusicPlaying() { return audio->MusicChannel().IsPlaying(); }
    [[nodiscard]] std::vector<std::string> MessageTexts() const {
        std::vector<std::string> out;
        for (auto* popup : canvasObject->GetComponentsInChildren<game::MessagePopup>()) out.push_back(popup->GetText());
        return out;
    }
    // Null once the manager has let the popup go, even if the popup itself is still on the canvas
    // showing a result.
    [[nodiscard]] game::WaitingPopup* Waiting() const { return messagesManager->CurrentWaitingPopup(); }

    struct Counts {
        int opened = 0, closed = 0, rewarded = 0, failed = 0;
    };
    // The callbacks hold c by reference, so it has to live until the ad is closed or given up.
    bool ShowLevel(Counts& c) {
        return ads->ShowLevelAd([&c] { ++c.opened; }, [&c] { ++c.closed; });
    }
    bool ShowVideo(Counts& c, bool withFailed = true) {
        AdsManager::Callback failed = nullptr;
        if (withFailed) failed = [&c] { ++c.failed; };
        return ads->ShowRewardedVideo([&c] { ++c.rewarded; }, [&c] { ++c.closed; }, failed);
    }

    double now = 0.0;
    game::AudioManager* audio = nullptr;
    game::MessagesManager* messagesManager = nullptr;
    game::AdsManager* ads = nullptr;
};

TEST_F(AdsShowTest, TheLevelAdFollowsItsWaitAndFadeAndEachCallbackRunsOnce) {
    levelUnit.ready = true;
    Counts c;
    ASSERT_TRUE(ShowLevel(c));
    Run(1.9f);
    EXPECT_EQ(levelUnit.shows, 0) << "two seconds of game time first";
    EXPECT_TRUE(MusicPlaying());
    // That makes 2.4 s in all, past the wait of 2 s and the fade of 0.25 s.
    Run(0.5f);
    EXPECT_EQ(levelUnit.shows, 1);
    EXPECT_FALSE(MusicPlaying()) << "faded out before the show";
    levelUnit.Raise(&AdUnitEvents::opened);
    // A repeated event must not reach the caller again. The counts below are read without a Step
    // in between, so the callbacks have to run inside Raise.
    levelUnit.Raise(&AdUnitEvents::opened);
    levelUnit.Raise(&AdUnitEvents::closed);
    levelUnit.Raise(&AdUnitEvents::closed);
    EXPECT_EQ(c.opened, 1);
    EXPECT_EQ(c.closed, 1);
    Run(0.3f);
    EXPECT_TRUE(MusicPlaying()) << "back after the close";
    EXPECT_FALSE(ads->ShowingLevelAd());
}

// Expired during the wait or during the fade: the unit would ignore Show and
// no event would follow, so the caller is released here, once.
TEST_F(AdsShowTest, ALevelAdThatExpiresBeforeItsShowReleasesTheCallerOnceWithTheMusicBack) {
    // The fade runs from about 2.0 to 2.25 s, so 1.0 falls into the wait and 2.05 into the fade.
    for (const float expiresAfter : {1.0f, 2.05f}) {
        levelUnit.ready = true;
        levelUnit.shows = 0;
        Counts c;
        ASSERT_TRUE(ShowLevel(c));
        Run(expiresAfter);
        levelUnit.ready = false;
        Run(1.5f);
        EXPECT_EQ(levelUnit.shows, 0);
        // Both callbacks run although nothing was shown, so a caller that waits for either one can
        // go on.
        EXPECT_EQ(c.opened, 1) << expiresAfter;
        EXPECT_EQ(c.closed, 1) << expiresAfter;
        EXPECT_FALSE(ads->ShowingLevelAd());
        Run(0.5f);
        EXPECT_TRUE(MusicPlaying()) << expiresAfter;
    }
}

// The level ad and the video each keep their own pending show: the first video is accepted while
// the level ad still waits, and it is the second request of the same kind that is refused. The
// refused callers get false and no callback, not even failed.
TEST_F(AdsShowTest, ASecondShowWhileOneIsPendingIsRefusedSilentlyAndTheFirstCallerKeepsItsCallbacks) {
    levelUnit.ready = true;
    videoUnit.ready = true;
    Counts first, second, firstVideo, secondVideo;
    ASSERT_TRUE(ShowLevel(first));
    EXPECT_FALSE(ShowLevel(second));
    ASSERT_TRUE(ShowVideo(firstVideo));
    EXPECT_FALSE(ShowVideo(secondVideo));
    Run(2.5f);
    EXPECT_EQ(levelUnit.shows, 1);
    EXPECT_EQ(videoUnit.shows, 1);
    levelUnit.Raise(&AdUnitEvents::opened);
    levelUnit.Raise(&AdUnitEvents::closed);
    videoUnit.Raise(&AdUnitEvents::rewarded);
    videoUnit.Raise(&AdUnitEvents::closed);
    EXPECT_EQ(first.opened + first.closed, 2);
    EXPECT_EQ(firstVideo.rewarded + firstVideo.closed, 2);
    EXPECT_EQ(second.opened + second.closed + secondVideo.rewarded + secondVideo.closed + secondVideo.failed, 0);
    EXPECT_TRUE(MessageTexts().empty()) << "refused without a message";
    // Over: the next request is accepted.
    levelUnit.ready = true;
    EXPECT_TRUE(ShowLevel(second));
}

TEST_F(AdsShowTest, PremiumOrNoReadyUnitShowsNoLevelAd) {
    Counts c;
    EXPECT_FALSE(ShowLevel(c)) << "not ready";
    levelUnit.ready = true;
    game::DataManager::SetPremium(true);
    EXPECT_FALSE(ShowLevel(c));
    // Premium also stops the load, not just the show.
    ads->LoadLevelAd();
    EXPECT_EQ(levelUnit.requests, 0);
}

TEST_F(AdsShowTest, AReadyVideoPaysBeforeItClosesAndTheMusicComesBack) {
    videoUnit.ready = true;
    Counts c;
    ASSERT_TRUE(ShowVideo(c));
    Run(0.5f);
    EXPECT_EQ(videoUnit.shows, 1) << "no wait for a ready video, only the fade";
    EXPECT_FALSE(MusicPlaying());
    std::string order;
    // A paid video still ends in closed, and that close must not be taken for a failure.
    videoUnit.Raise(&AdUnitEvents::rewarded);
    videoUnit.Raise(&AdUnitEvents::closed);
    EXPECT_EQ(c.rewarded, 1);
    EXPECT_EQ(c.closed, 1);
    EXPECT_EQ(c.failed, 0);
    Run(0.3f);
    EXPECT_TRUE(MusicPlaying());
}

// The rule for callers: false means that nothing started and no callback follows; after true, the
// outcome arrives through the callbacks. Calling failed here as well would tell the caller twice.
TEST_F(AdsShowTest, VideoRefusalsSayWhy) {
    Counts c;
    EXPECT_FALSE(ShowVideo(c)) << "neither ready nor loading";
    Run(0.1f);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{game::MessagesManager::GetText(ads->videoUnavailableMessage)});
    EXPECT_EQ(c.failed, 0) << "the caller learns it from the result";
}

TEST_F(AdsShowTest, AVideoAskedForBeforeTheStartSaysSo) {
    AdsManager& fresh = *ads;
    InFrame([&fresh] { engine::GameObject::Destroy(fresh.gameObject()); });
    // The member has to point at the new manager, as ShowVideo goes through it. This manager is
    // not initialized, which is the state under test.
    ads = &MakeManager();
    Step();
    Counts c;
    EXPECT_FALSE(ShowVideo(c));
    Run(0.1f);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{game::MessagesManager::GetText(ads->notInitializedMessage)});
}

// ShowVideo returns true before the outcome is known. Once the loading ends, a ready video goes
// through the fade and is shown; otherwise failed runs once and the waiting popup turns into the
// result.
TEST_F(AdsShowTest, ALoadingVideoIsWaitedForBehindTheWaitingPopup) {
    struct Case {
        const char* name;
        bool becomesReady;
        int shows, failed;
        bool unavailableShown;
    };
    for (const Case k : {Case{"loads", true, 1, 0, false}, Case{"fails to load", false, 0, 1, true}}) {
        videoUnit.loading = true;
        videoUnit.ready = false;
        videoUnit.shows = 0;
        Counts c;
        ASSERT_TRUE(ShowVideo(c)) << "true at once while loading";
        Step();
        ASSERT_NE(Waiting(), nullptr);
        EXPECT_EQ(Waiting()->WaitingText(), game::MessagesManager::GetText(ads->videoLoadingMessage));
        // Three seconds of loading bring no show, and the request is not given up either: a video
        // that becomes ready after them is still shown.
        Run(3.0f);
        EXPECT_EQ(videoUnit.shows, 0) << k.name;
        videoUnit.loading = false;
        videoUnit.ready = k.becomesReady;
        Run(0.5f);
        EXPECT_EQ(videoUnit.shows, k.shows) << k.name;
        EXPECT_EQ(c.failed, k.failed) << k.name;
        if (k.unavailableShown) {
            // Let go by the manager: the player closes the result.
            auto* result = canvasObject->GetComponentInChildren<game::WaitingPopup>();
            ASSERT_NE(result, nullptr) << k.name;
            EXPECT_TRUE(result->ShowsResult());
            EXPECT_EQ(result->ResultText(), game::MessagesManager::GetText(ads->videoUnavailableMessage));
            EXPECT_TRUE(MessageTexts().empty()) << "in place of the waiting text, not a second popup";
            result->Close();
            Run(1.0f);
        } else {
            EXPECT_EQ(Waiting(), nullptr) << k.name << ": stopped before the show";
            // Without this close the show would still be pending and the next case's request would
            // be refused.
            videoUnit.Raise(&AdUnitEvents::closed);
        }
        EXPECT_FALSE(ads->ShowingRewardedVideo()) << k.name;
    }
}

TEST_F(AdsShowTest, StoppingTheLoadingWaitReleasesTheCallerThroughItsFailedCallbackWithoutAMessage) {
    videoUnit.loading = true;
    Counts c;
    ASSERT_TRUE(ShowVideo(c));
    Run(0.5f);
    ASSERT_NE(Waiting(), nullptr);
    // Closing the popup cancels the request itself. The caller was told true before, so it hears
    // of the end through failed.
    Waiting()->ForceClose();
    Run(2.0f);
    EXPECT_EQ(c.failed, 1);
    EXPECT_EQ(c.closed + c.rewarded, 0);
    EXPECT_TRUE(MessageTexts().empty());
    EXPECT_FALSE(ads->ShowingRewardedVideo());
    // The video that loads later is not shown to anyone.
    videoUnit.loading = false;
    videoUnit.ready = true;
    Run(1.0f);
    EXPECT_EQ(videoUnit.shows, 0);
}

// The video was ready when asked for, so its show had begun: losing it now ends in closed without
// a reward, whereas a loading wait that comes to nothing ends in failed. One Step gets the show
// under way before the unit expires.
TEST_F(AdsShowTest, AVideoThatExpiresDuringTheFadeClosesForTheCallerWithTheMusicBack) {
    videoUnit.ready = true;
    Counts c;
    ASSERT_TRUE(ShowVideo(c));
    Step();
    videoUnit.ready = false;
    Run(0.5f);
    EXPECT_EQ(videoUnit.shows, 0);
    EXPECT_EQ(c.closed, 1);
    EXPECT_EQ(c.failed + c.rewarded, 0);
    Run(0.5f);
    EXPECT_TRUE(MusicPlaying());
    EXPECT_FALSE(ads->ShowingRewardedVideo());
}

}  // namespace
