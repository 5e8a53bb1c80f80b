/*
 * Runs the offer that pays a race's coins a second time for a video. Offer arms it with an amount,
 * WatchExtraCoinsVideo starts the ad, and three callbacks settle the outcome: the first pays and
 * saves, the second hides the offer and reports a payment to the popup, the third leaves the offer
 * open for another try. The payment goes through the manager, so it doesn't need the offer to be
 * alive still.
 */
#include "game/race/display/LosePopupExtraCoins.h"

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "game/ads/AdsManager.h"
#include "game/cloud/CloudSaveManager.h"
#include "game/core/Dev.h"
#include "game/manager/GameManager.h"
#include "game/race/display/LosePopup.h"
#include "game/services/Analytics.h"

namespace game {

void LosePopupExtraCoins::Awake() {
    animator = gameObject().GetComponent<engine::Animator>();
    losePopup = gameObject().GetComponentInParent<LosePopup>();
}

void LosePopupExtraCoins::Offer(std::int32_t coins) {
    gameCoins = coins;
    watching = false;
    paid = false;
    Visible(true);
}

void LosePopupExtraCoins::Visible(bool v) {
    // An inactive object is skipped, so the offer has to be activated before Offer can make it
    // appear.
    if (animator != nullptr && gameObject().ActiveInHierarchy()) animator->SetBool("Visible", v);
}

void LosePopupExtraCoins::WatchExtraCoinsVideo() {
    if (watching || paid) return;  // one offer, one payment
    AdsManager* ads = services.ads.Get();
    // Owned jointly by the first two callbacks: it outlives this call, keeps a repeated reward
    // from paying twice, and tells the second whether coins were added.
    auto rewarded = std::make_shared<bool>(false);
    engine::Ref<LosePopupExtraCoins> self(this);
    // Copied now, so a later Offer can't change what this video pays.
    const std::int32_t coins = gameCoins;
    // Set before the call, so that a callback running inside it can clear the flag without being
    // overwritten afterwards.
    watching = true;
    const bool shown = ads != nullptr && ads->ShowRewardedVideo(
                                             [self, rewarded, coins, manager = services.manager, cloud = services.cloud] {
                                                 if (*rewarded) return;
                                                 Dev::Log("Video watched. Rewarding player...");
                                                 if (GameManager* gm = manager.Get()) gm->AddCoins(coins);
                                                 *rewarded = true;
                                                 if (LosePopupExtraCoins* offer = self.Get()) offer->paid = true;
                                                 if (CloudSaveManager* saves = cloud.Get()) saves->Save(nullptr);
                                                 Analytics::RewardedVideoWatched("LosePopup");
                                             },
                                             [self, rewarded] {
                                                 LosePopupExtraCoins* offer = self.Get();
                                                 if (offer == nullptr) return;  // the scene was left
                                                 offer->watching = false;
                                                 offer->Visible(false);
                                                 if (*rewarded && offer->losePopup != nullptr) offer->losePopup->ExtraCoinsAdded();
                                             },
                                             [self] {
                                                 // Failed after loading: the offer stays and may be tried again.
                                                 if (LosePopupExtraCoins* offer = self.Get()) offer->watching = false;
                                             });
    if (!shown) {
        watching = false;
        Visible(false);
    }
}

}  // namespace game
