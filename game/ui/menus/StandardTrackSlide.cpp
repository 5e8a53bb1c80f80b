/*
 * Shows an ordinary track either as for sale or as playable. SetTrack stores a copy of the track
 * and calls UpdateStatus, which reads ownership and score from DataManager; each tracks event runs
 * the same refresh, so a slide changes its look without being rebuilt. Taps and Play go through
 * TrackSlides, while UnlockTrack asks MenuUI for the popup.
 */
#include "game/ui/menus/StandardTrackSlide.h"

#include "engine/core/GameObject.h"
#include "engine/locale/Localization.h"
#include "engine/ui/Text.h"
#include "game/manager/GameManager.h"
#include "game/persistence/DataManager.h"
#include "game/progress/PictureImage.h"
#include "game/progress/Star.h"
#include "game/ui/menus/MenuUI.h"
#include "game/ui/menus/PracticeTrackSlide.h"
#include "game/ui/menus/SlideFocus.h"
#include "game/ui/menus/TracksCarousel.h"

namespace game {

void StandardTrackSlide::Awake() {
    tracksCarousel = engine::Ref<TracksCarousel>(gameObject().GetComponentInParent<TracksCarousel>());
    engine::Ref<StandardTrackSlide> self(this);
    tracksUpdated = GameManager::OnTracksUpdated().Subscribe([self] {
        if (StandardTrackSlide* s = self.Get()) s->UpdateStatus();
    });
}

void StandardTrackSlide::OnDestroy() { tracksUpdated.Reset(); }

void StandardTrackSlide::OnPointerClick(engine::PointerEventData& /*event*/) {
    TrackSlides::Clicked(tracksCarousel.Get(), active, track);
}

void StandardTrackSlide::SetTrack(const Track& t) {
    track = t;
    if (parts.image != nullptr) parts.image->SetPicture(track.image != nullptr ? track.image : track.thumbnail);
    if (parts.nameText != nullptr) parts.nameText->SetText(track.name);
    UpdateStatus();
}

void StandardTrackSlide::SetActive(bool value) {
    active = value;
    if (parts.focus != nullptr) parts.focus->SetActive(value);
}

// Sets both groups on either path, so whichever one the previous state left visible is hidden. A
// price of 0 counts as owned even with no stored entry for the track.
void StandardTrackSlide::UpdateStatus() {
    // 1. For sale.
    if (track.price != 0 && !DataManager::TrackExists(track.id)) {
        if (parts.price != nullptr) parts.price->SetText(engine::Localization::FormatN0(track.price));
        if (parts.purchasedGroup != nullptr) parts.purchasedGroup->SetActive(false);
        if (parts.notPurchasedGroup != nullptr) parts.notPurchasedGroup->SetActive(true);
        // The record and stars keep their last values here, as only the price and the groups
        // matter for a track on sale.
        return;
    }
    // 2. Free or owned.
    const std::int32_t score = DataManager::GetTrackScore(track.id);
    // A score of 0 means no record yet, so the record object is hidden.
    if (parts.record != nullptr) parts.record->SetActive(score != 0);
    if (parts.recordText != nullptr) parts.recordText->SetText(engine::Localization::FormatN0(score));
    if (parts.purchasedGroup != nullptr) parts.purchasedGroup->SetActive(true);
    if (parts.notPurchasedGroup != nullptr) parts.notPurchasedGroup->SetActive(false);
    // 3.
    const int stars = track.GetStars(score);
    // Every star is set, not just the earned ones: with 2 earned, indices 0 and 1 are filled and
    // the rest emptied.
    for (std::size_t i = 0; i < parts.stars.size(); ++i) {
        if (parts.stars[i] != nullptr) parts.stars[i]->Filled(static_cast<int>(i) < stars);
    }
}

void StandardTrackSlide::Play() { TrackSlides::Play(track); }

void StandardTrackSlide::UnlockTrack() {
    if (MenuUI* menu = MenuUI::Instance()) menu->ShowUnlockTrackScreen(*this);
}

}  // namespace game
