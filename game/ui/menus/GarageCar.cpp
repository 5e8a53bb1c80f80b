#include "game/ui/menus/GarageCar.h"

#include "engine/core/GameObject.h"
#include "engine/locale/Localization.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/manager/GameManager.h"
#include "game/progress/PictureImage.h"
#include "game/services/Analytics.h"
#include "game/ui/Widgets.h"
#include "game/ui/menus/Garage.h"

namespace game {

void GarageCar::Awake() {
    engine::Ref<GarageCar> self(this);
    carsUpdated = GameManager::OnCarsUpdated().Subscribe([self] {
        if (GarageCar* c = self.Get()) c->UpdateStatus();
    });
}

void GarageCar::Start() {
    if (hasCar) UpdateStatus();
}

void GarageCar::OnDestroy() { carsUpdated.Reset(); }

void GarageCar::SetCar(const Car& c) {
    car = c;
    hasCar = true;
    gameObject().SetName(car.id);  // scripts and tests find cars by id
    if (parts.nameText != nullptr) parts.nameText->SetText(car.name);
    for (PictureImage* image : {parts.carImage, parts.carShadow}) {
        if (image != nullptr) image->SetPicture(car.cardImage ? car.cardImage : car.image);
    }
    UpdateStatus();
}

void GarageCar::UpdateStatus() {
    if (!hasCar) return;
    if (car.IsUnlocked(true)) {
        SetPurchased(true);
        SetFavourited(car.Races());
    } else {
        if (parts.priceText != nullptr) parts.priceText->SetText(engine::Localization::FormatN0(car.price));
        SetPurchased(false);
        SetFavourited(false);
    }
}

// The cell sits in its garage's grid.
Garage* GarageCar::Owner() { return gameObject().GetComponentInParent<Garage>(); }

void GarageCar::Clicked() {
    if (!hasCar) return;
    if (!car.IsUnlocked(true)) {
        if (Garage* garage = Owner()) garage->ShowUnlockCarPopup(*this);
        return;
    }
    if (Garage* garage = Owner()) garage->PlayTouchSound();
    const bool races = !car.Races();
    if (!car.SetRaces(races)) return;  // the last car in the races stays
    // The other cards follow too: keeping one home may have marked them.
    if (Garage* garage = Owner()) {
        garage->UpdateCars();
    } else {
        UpdateStatus();
    }
    // Only marking is reported; taking the mark away sends nothing.
    if (races) Analytics::CarFavourited(car.id);
}

void GarageCar::SetPurchased(bool value) {
    purchased = value;
    if (parts.lockedGroup != nullptr) parts.lockedGroup->SetActive(!value);
    if (parts.carImage != nullptr) parts.carImage->SetColor(value ? Palette::White : engine::Color::Hex(0x9AA4BC, 120));
    // A locked car is see-through: its shadow would show through it as a second, offset car.
    if (parts.carShadow != nullptr) parts.carShadow->gameObject().SetActive(value);
}

void GarageCar::SetFavourited(bool value) {
    favourited = value;
    if (parts.favouriteMark != nullptr) parts.favouriteMark->SetActive(value);
    if (parts.plate != nullptr) {
        if (auto* plate = parts.plate->GetComponent<engine::Image>()) {
            // The favourite tint wins over the purchased state; without it an owned car takes Card
            // and a locked one CardShade.
            plate->SetColor(value ? engine::Color::Hex(0xE3F7EC) : (purchased ? Palette::Card : Palette::CardShade));
        }
    }
}

}  // namespace game
