// The two ways to watch a video for coins: the get-coins popup within its
// daily limit (with a clock the test moves across midnight), and the
// extra-coins offer of the game-over popup, which pays the race's coins once.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "game/manager/GameManager.h"
#include "game/audio/AudioManager.h"
#include "game/race/display/LosePopupExtraCoins.h"
#include "game/ui/MessagePopup.h"
#include "game/ui/menus/GetCoinsPopup.h"
#include "tests/ads/AdsFixture.h"

namespace {

using adstest::AdsTest;
using game::AdUnitEvents;
using game::DataManager;
using game::DateTime;

// Connects the get-coins popup and the extra-coins offer to one AdsManager whose video is a fake
// unit driven by the test. A flow is a press, some frames, then events raised by hand on that
// unit, after which the saved coins and the daily count are read back.
class RewardFlowsTest : public AdsTest {
protected:
    void SetUp() override {
        AdsTest::SetUp();
        Tune(nlohmann::json::object());
        // The clock reads the fixture's own now at each call, so assigning to now is enough to
        // move the day. The lambda holds this, which is why TearDown has to take it out again.
        DataManager::SetClockForTests([this] { return now; });
        game::GameManager* gameManager = nullptr;
        {
            engine::World::ConstructionScope scope(world);
            gameManager = &engine::GameObject::Create("Manager").AddComponent<game::GameManager>();
        }
        messagesManager = &popuptest::PopupsTest::MakeManager();
        ads = &MakeManagerWithFakes();
        {
            engine::World::ConstructionScope scope(world);
            getCoins = &engine::GameObject::Create("GetCoins").AddComponent<game::GetCoinsPopup>();
            getCoins->SetManagers({gameManager, ads, messagesManager, nullptr});
            offer = &engine::GameObject::Create("Offer").AddComponent<game::LosePopupExtraCoins>();
        }
        // One frame runs after the components are created and before the offer gets its services
        // and the popup is shown.
        Step();
        game::RaceServices services;
        services.ads = ads;
        services.manager = game::GameManager::Instance();
        offer->SetServices(services);
        getCoins->OnShow();
    }
    void TearDown() override {
        // Without this reset DataManager would keep a lambda that points into a destroyed fixture,
        // and a later test reading the time would call it.
        DataManager::SetClockForTests(nullptr);
        AdsTest::TearDown();
    }
    void Run(float seconds) {
        // Steps whole frames until the time is reached, so a remainder shorter than kDt still
        // costs one full step.
        for (float t = 0; t < seconds; t += kDt) Step();
    }
    // A video that is ready at once, watched to the end (reward, then close).
    void WatchToTheEnd(const std::function<void()>& press, const std::function<void()>& beforeReward = nullptr) {
        videoUnit.ready = true;
        press();
        Run(1.0f);
        // This hook runs while the video is on screen and unpaid, which lets a test change the
        // time between the press and the reward.
        if (beforeReward) beforeReward();
        // The reward has to come before the close: a close without a reward is the early exit,
        // which pays nothing.
        videoUnit.Raise(&AdUnitEvents::rewarded);
        videoUnit.Raise(&AdUnitEvents::closed);
        Run(0.2f);
    }
    // Counts the message popups now under the canvas. Tests compare it with an earlier reading,
    // not with a fixed number.
    [[nodiscard]] int Messages() const {
        return static_cast<int>(canvasObject->GetComponentsInChildren<game::MessagePopup>().size());
    }
    // Days are in December 2026, so At(24, 0, 1) is one minute past midnight on the 24th.
    static DateTime At(int day, int hour, int minute) {
        using namespace std::chrono;
        const sys_days date = year{2026} / December / day;
        return DateTime::FromSystem(date + hours{hour} + minutes{minute});
    }

    DateTime now = At(23, 12, 0);
    game::MessagesManager* messagesManager = nullptr;
    game::AdsManager* ads = nullptr;
    game::GetCoinsPopup* getCoins = nullptr;
    game::LosePopupExtraCoins* offer = nullptr;
};

TEST_F(RewardFlowsTest, TheDailyLimitCountsTodayAndStartsAgainAtMidnight) {
    // Four videos are already counted, so the next one reaches the limit of five and the one after
    // it must be refused.
    DataManager::SetRewardedVideosWatchedToday(4);
    WatchToTheEnd([this] { getCoins->WatchRewardedVideo(); });
    EXPECT_EQ(DataManager::RewardedVideosWatchedToday(), 5) << "the fifth video of the day is allowed";
    EXPECT_EQ(DataManager::Coins(), 100 + 75);
    const int shows = videoUnit.shows;
    const int messages = Messages();
    // The video is made ready again so that the refusal can come from the limit alone, not from a
    // missing ad.
    videoUnit.ready = true;
    getCoins->WatchRewardedVideo();
    Run(1.0f);
    EXPECT_EQ(videoUnit.shows, shows) << "the sixth is not";
    EXPECT_EQ(Messages(), messages + 1) << "the limit message instead";

    now = At(24, 9, 0);
    EXPECT_EQ(DataManager::RewardedVideosWatchedToday(), 0) << "yesterday's five read as none today";
    WatchToTheEnd([this] { getCoins->WatchRewardedVideo(); });
    EXPECT_EQ(DataManager::RewardedVideosWatchedToday(), 1);
    // Both paid videos add 75 to the starting 100, giving 250; the refused one added nothing.
    EXPECT_EQ(DataManager::Coins(), 100 + 2 * 75);
}

TEST_F(RewardFlowsTest, AVideoAcrossMidnightCountsForTheDayItPaidOn) {
    now = At(23, 23, 59);
    DataManager::SetRewardedVideosWatchedToday(4);
    // The press happens at 23:59 with four counted, and the hook moves to 00:01 before the reward.
    // The old four then read as zero and the reward makes one; a count taken at the press would
    // have given five.
    WatchToTheEnd([this] { getCoins->WatchRewardedVideo(); }, [this] { now = At(24, 0, 1); });
    EXPECT_EQ(DataManager::RewardedVideosWatchedToday(), 1) << "the new day has one video, not yesterday's five";
}

TEST_F(RewardFlowsTest, TheExtraCoinsOfferPaysTheRaceCoinsOnceAndLeavesTheDailyCountAlone) {
    DataManager::SetRewardedVideosWatchedToday(5);  // the daily limit does not apply here
    offer->Offer(40);
    WatchToTheEnd([this] { offer->WatchExtraCoinsVideo(); });
    EXPECT_EQ(DataManager::Coins(), 140);
    EXPECT_TRUE(offer->Paid());
    EXPECT_EQ(DataManager::RewardedVideosWatchedToday(), 5);
    const int shows = videoUnit.shows;
    // The helper raises the reward and close events even though no video opens, so the coin check
    // below also covers a stray reward after payment.
    WatchToTheEnd([this] { offer->WatchExtraCoinsVideo(); });
    EXPECT_EQ(videoUnit.shows, shows) << "a paid offer does not show another video";
    EXPECT_EQ(DataManager::Coins(), 140) << "and pays nothing more";
}

TEST_F(RewardFlowsTest, AVideoClosedEarlyPaysNothingAndCountsNothing) {
    videoUnit.ready = true;
    getCoins->WatchRewardedVideo();
    Run(1.0f);
    videoUnit.Raise(&AdUnitEvents::closed);
    Run(0.2f);
    EXPECT_EQ(DataManager::Coins(), 100);
    EXPECT_EQ(DataManager::RewardedVideosWatchedToday(), 0);
    // The close must also end the popup's ad state, not just skip the payment.
    EXPECT_FALSE(getCoins->ShowingAd());
}

}  // namespace
