/*
 * Runs the two house ads frame by frame and tells the ad session how they went. The card counts
 * down to a working close button; the spot fills its bar, pays the reward at the end and trades
 * its skip button for a close button. Close and OnDestroy both empty the session pointer before
 * reporting, so whichever comes first sends the one dismissal.
 */
#include "game/ads/HouseAdView.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/locale/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game {

void HouseAdView::Close() {
    if (auto session = std::exchange(session_, nullptr)) session->Dismissed();
    engine::GameObject::Destroy(gameObject());
}

void HouseAdView::OnDestroy() {
    if (auto session = std::exchange(session_, nullptr)) session->Dismissed();
}

// Real time: an ad runs its course even while the race is paused.
void HouseAdCard::Update() {
    elapsed_ += engine::Time::UnscaledDeltaTime();
    // Rounded up, so 0.5 s in shows ceil(2.5) = 3, and 0 comes only once the full delay has
    // passed.
    const int left = static_cast<int>(std::ceil(CloseDelay - elapsed_));
    if (left == shownSecond_) return;
    shownSecond_ = left;
    if (close_ != nullptr) close_->SetInteractable(left <= 0);
    if (closeLabel_ != nullptr) closeLabel_->SetText(left > 0 ? std::to_string(left) : "\u00d7");
}

void HouseAdSpot::Update() {
    elapsed_ += engine::Time::UnscaledDeltaTime();
    const float share = std::min(1.0f, elapsed_ / SpotSeconds);
    if (parts_.progress != nullptr) parts_.progress->SetAnchorMax({share, 1.0f});
    if (parts_.picture != nullptr) parts_.picture->transform().SetLocalScale(1.0f + 0.03f * share);
    if (finished_) return;
    const int left = static_cast<int>(std::ceil(SpotSeconds - elapsed_));
    if (left != shownSecond_ && parts_.countdownLabel != nullptr) parts_.countdownLabel->SetText(std::to_string(left));
    shownSecond_ = left;
    if (elapsed_ < SpotSeconds) return;
    // Set before the reward goes out; later frames return above, so it is paid once.
    finished_ = true;
    if (session_) session_->EarnedReward({});
    if (parts_.countdown != nullptr) parts_.countdown->SetActive(false);
    if (parts_.skipButton != nullptr) parts_.skipButton->SetActive(false);
    if (parts_.makeCloseButton) parts_.makeCloseButton();
    if (parts_.caption != nullptr) parts_.caption->SetText(engine::Localization::Text("ads.house.rewardEarned"));
}

}  // namespace game
