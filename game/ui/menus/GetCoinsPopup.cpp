/*
 * Pays coins for watching a rewarded video and then plays an overlay with the amount.
 * WatchRewardedVideo checks the day's count, starts the video and leaves a reward callback that
 * raises the count and adds the coins. The overlay takes a separate path: a coins update received
 * while the popup is shown starts a routine, which waits on showingAd until the video has closed.
 */
#include "game/ui/menus/GetCoinsPopup.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/locale/Localization.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsManager.h"
#include "game/audio/AudioManager.h"
#include "game/core/Dev.h"
#include "game/core/Saturate.h"
#include "game/manager/GameManager.h"
#include "game/persistence/DataManager.h"
#include "game/services/Analytics.h"
#include "game/services/Config.h"
#include "game/services/Constants.h"
#include "game/ui/MessagesManager.h"

namespace game {

void GetCoinsPopup::OnShow() {
    // The handler holds a plain this, so the subscription must not outlive the popup; OnHide and
    // OnDestroy both reset it.
    coinsUpdated = GameManager::OnCoinsUpdated().Subscribe([this](std::optional<std::int32_t> added) { OnCoinsUpdated(added); });
    if (parts.watchVideoCoins != nullptr) parts.watchVideoCoins->SetText(std::to_string(Config::GetWatchVideoCoins()));
}

void GetCoinsPopup::OnHide() { coinsUpdated.Reset(); }

void GetCoinsPopup::OnDestroy() { coinsUpdated.Reset(); }

// Two videos watched give 3; at the top of the integer range the count stays put instead of
// wrapping.
std::int32_t GetCoinsPopup::CountAfterReward() { return SaturatingAdd(DataManager::RewardedVideosWatchedToday(), 1); }

void GetCoinsPopup::WatchRewardedVideo() {
    if (showingAd) return;
    // 1-2. Today's limit.
    if (DataManager::RewardedVideosWatchedToday() >= Constants::WatchVideoMaxPerDay) {
        if (MessagesManager* messages = managers.messages.Get()) messages->ShowMessage(parts.videoLimitReachedMessage);
        return;
    }
    // 3.
    AdsManager* ads = managers.ads.Get();
    // Without an ads manager the tap does nothing and no message appears.
    if (ads == nullptr) return;
    ads->LoadRewardedVideo();
    engine::Ref<GetCoinsPopup> self(this);
    const auto done = [self] {
        if (GetCoinsPopup* p = self.Get()) p->showingAd = false;
    };
    // The result becomes the flag, so a video that was not shown leaves it false and the next tap
    // can try again. The two closing callbacks share one lambda.
    showingAd = ads->ShowRewardedVideo(
        [game = managers.game] {
            // 4. Paid even if the popup has gone meanwhile.
            Dev::Log("Video watched. Rewarding player...");
            // The count goes up and the coins are added before the cloud save is requested, so
            // both are in place by then.
            DataManager::SetRewardedVideosWatchedToday(CountAfterReward());
            if (GameManager* gm = game.Get()) {
                gm->AddCoins(Config::GetWatchVideoCoins());
                if (ICloudSaveRequests* cloud = gm->CloudSave()) cloud->RequestCloudSave();
            }
            Analytics::RewardedVideoWatched("GetCoinsPopup");
        },
        done, done);
}

void GetCoinsPopup::OnCoinsUpdated(std::optional<std::int32_t> added) {
    // An update without an amount, or with zero or less, as when coins are spent, starts no
    // overlay.
    if (added && *added > 0) StartRoutine(ShowAddingCoins(*added));
}

// The amount is taken by value because the coroutine keeps its own copy across the waits.
engine::Routine GetCoinsPopup::ShowAddingCoins(std::int32_t coins) {
    // 1. The reward arrives before the video closes: wait until it has gone.
    while (showingAd) co_await engine::NextFrame();
    // 2-3.
    if (parts.addingText != nullptr) parts.addingText->SetText(engine::Localization::FormatN0(coins));
    // Read after the wait, so it shows the balance as it stands when the overlay appears.
    if (parts.addedText != nullptr) parts.addedText->SetText(engine::Localization::FormatN0(DataManager::Coins()));
    if (parts.addingCoins != nullptr) {
        parts.addingCoins->gameObject().SetActive(true);
        parts.addingCoins->SetTrigger("Show");
    }
    if (AudioManager* audio = managers.audio.Get()) audio->PlayMoneySound(1.0f);
}

}  // namespace game
