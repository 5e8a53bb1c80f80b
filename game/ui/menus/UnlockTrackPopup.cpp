/*
 * Sells one locked track through a popup. Opening it stores the text templates, remembers the
 * slide and fills the offer; paying unlocks the track, refreshes the slide and hides the popup.
 * Coin updates refill the offer once a slide is set and as long as nothing has been bought.
 */
#include "game/ui/menus/UnlockTrackPopup.h"

#include "engine/core/GameObject.h"
#include "game/audio/AudioManager.h"
#include "game/core/Dev.h"
#include "game/manager/GameManager.h"
#include "game/persistence/DataManager.h"
#include "game/progress/PictureImage.h"
#include "game/ui/Popup.h"
#include "game/ui/menus/UnlockCelebration.h"
#include "game/ui/menus/StandardTrackSlide.h"

namespace game {

void UnlockTrackPopup::Awake() {
    popup = gameObject().GetComponent<Popup>();
    engine::Ref<UnlockTrackPopup> self(this);
    coinsUpdated = GameManager::OnCoinsUpdated().Subscribe([self](std::optional<std::int32_t>) {
        // The handler holds a Ref and checks it on each event. The event's amount is ignored,
        // since UpdateData reads the balance itself.
        UnlockTrackPopup* p = self.Get();
        if (p != nullptr && p->trackSlide.Get() != nullptr && !p->purchased) p->UpdateData();
    });
}

void UnlockTrackPopup::OnDestroy() { coinsUpdated.Reset(); }

void UnlockTrackPopup::OpenWithTrackSlide(StandardTrackSlide& slide) {
    StoreTemplates();
    trackSlide = engine::Ref<StandardTrackSlide>(&slide);
    purchased = false;
    UpdateData();
    if (popup != nullptr) popup->Show();
}

void UnlockTrackPopup::UpdateData() {
    StandardTrackSlide* slide = trackSlide.Get();
    if (slide == nullptr) return;
    const Track& track = slide->GetTrack();
    // An unlocked track has nothing left to sell, so the widgets keep what they last showed.
    if (track.IsUnlocked(true)) return;
    offer.Update(DataManager::Coins(), track.price, track.name);
    if (image != nullptr) image->SetPicture(track.image != nullptr ? track.image : track.thumbnail);
}

void UnlockTrackPopup::SetAudio(AudioManager* a) { audio = a; }

void UnlockTrackPopup::PayAndUnlock() {
    StandardTrackSlide* slide = trackSlide.Get();
    if (slide == nullptr) return;
    const Track& track = slide->GetTrack();
    // A second tap while the popup closes, or a balance that no longer covers the price, buys nothing.
    if (purchased || track.IsUnlocked(true) || DataManager::Coins() < track.price) {
        Dev::LogWarning("Unlock refused: track " + track.id);
        return;
    }
    track.PayAndUnlock();
    // From here on further taps are refused and coin updates no longer refill the offer, until the
    // popup is opened again.
    purchased = true;
    slide->UpdateStatus();
    if (AudioManager* a = audio.Get()) a->PlayMoneySound(1.0f);
    UnlockCelebration::Over(gameObject(), track.name);
    if (popup != nullptr) popup->Hide();
}

}  // namespace game
