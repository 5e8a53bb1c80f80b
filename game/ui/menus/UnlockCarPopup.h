#pragma once
// The offer to buy a locked car. While it is open the app draws at the higher
// frame rate (the car turns on its stand). Paying twice or without the coins
// does nothing; the thumbnail changes once the popup has closed.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/ui/menus/UnlockOffer.h"

namespace game {

class GarageCar;
class PictureImage;
class Popup;

class AudioManager;

class UnlockCarPopup : public engine::Component {
public:
    // Where the coins' sound of a purchase plays; none: silent.
    void SetAudio(AudioManager* a);
    void SetOffer(UnlockOffer o) { offer = std::move(o); }
    void SetDisplayCars(PictureImage* car1, PictureImage* car2) {
        displayCar1 = car1;
        displayCar2 = car2;
    }

    void Awake() override;
    void OnDestroy() override;

    void OpenWithGarageCar(GarageCar& car);
    void Hide();
    void PayAndUnlock();
    void UpdateData();
    void StoreTemplates() { offer.StoreTemplates(); }
    [[nodiscard]] const UnlockOffer& Offer() const { return offer; }
    [[nodiscard]] bool Purchased() const { return purchased; }

private:
    UnlockOffer offer;
    PictureImage* displayCar1 = nullptr;
    PictureImage* displayCar2 = nullptr;
    engine::Ref<GarageCar> garageCar;
    Popup* popup = nullptr;
    bool purchased = false;
    engine::Subscription coinsUpdated;
    engine::Ref<AudioManager> audio;
};

}  // namespace game
