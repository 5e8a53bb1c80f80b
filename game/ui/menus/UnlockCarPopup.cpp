/*
 * Runs the purchase of one garage car, from opening the offer to refreshing the car's thumbnail.
 * OpenWithGarageCar stores the car and clears the purchased flag, UpdateData fills in the offer
 * and pictures, and PayAndUnlock or Hide ends it and restores the frame rate. While a car is set
 * and not yet bought, changes to the coin balance refresh the offer too.
 */
#include "game/ui/menus/UnlockCarPopup.h"

#include "engine/core/GameObject.h"
#include "game/audio/AudioManager.h"
#include "game/core/App.h"
#include "game/core/Dev.h"
#include "game/manager/GameManager.h"
#include "game/persistence/DataManager.h"
#include "game/progress/PictureImage.h"
#include "game/ui/Popup.h"
#include "game/ui/menus/GarageCar.h"
#include "game/ui/menus/UnlockCelebration.h"

namespace game {

void UnlockCarPopup::Awake() {
    popup = gameObject().GetComponent<Popup>();
    // The callback holds a Ref, not a bare this, so it can tell when the popup is gone.
    engine::Ref<UnlockCarPopup> self(this);
    coinsUpdated = GameManager::OnCoinsUpdated().Subscribe([self](std::optional<std::int32_t>) {
        UnlockCarPopup* p = self.Get();
        if (p != nullptr && p->garageCar.Get() != nullptr && !p->purchased) p->UpdateData();
    });
}

void UnlockCarPopup::OnDestroy() { coinsUpdated.Reset(); }

void UnlockCarPopup::OpenWithGarageCar(GarageCar& car) {
    StoreTemplates();
    garageCar = engine::Ref<GarageCar>(&car);
    purchased = false;
    UpdateData();
    App::IncreasedFPS();
    if (popup != nullptr) popup->Show();
}

void UnlockCarPopup::UpdateData() {
    GarageCar* car = garageCar.Get();
    if (car == nullptr) return;
    offer.Update(DataManager::Coins(), car->GetCar().price, car->GetCar().name);
    // Both images show the same car, and either may be left unset.
    for (PictureImage* image : {displayCar1, displayCar2}) {
        if (image != nullptr) image->SetPicture(car->GetCar().image);
    }
}

void UnlockCarPopup::Hide() {
    if (popup != nullptr) popup->Hide();
    App::NormalFPS();
}

void UnlockCarPopup::SetAudio(AudioManager* a) { audio = a; }

void UnlockCarPopup::PayAndUnlock() {
    GarageCar* thumbnail = garageCar.Get();
    if (thumbnail == nullptr) return;
    const Car& car = thumbnail->GetCar();
    // A second tap while the popup closes, or a balance that no longer covers the price, buys nothing.
    if (purchased || car.IsUnlocked(true) || DataManager::Coins() < car.price) {
        Dev::LogWarning("Unlock refused: car " + car.id);
        return;
    }
    App::NormalFPS();
    // Set before paying, so a coin update raised by the payment doesn't recalculate the offer
    // against the reduced balance.
    purchased = true;
    car.PayAndUnlock();
    if (AudioManager* a = audio.Get()) a->PlayMoneySound(1.0f);
    UnlockCelebration::Over(gameObject(), car.name);
    // The thumbnail may be destroyed while the popup is closing, so the callback looks it up again
    // through a Ref.
    engine::Ref<GarageCar> ref(thumbnail);
    if (popup != nullptr) {
        popup->HideWithCallback([ref] {
            if (GarageCar* c = ref.Get()) c->UpdateStatus();
        });
    } else {
        thumbnail->UpdateStatus();
    }
}

}  // namespace game
