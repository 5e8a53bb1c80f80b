/*
 * Fills a grid with one cell per car of the catalogue, and opens, closes and refreshes the panel
 * around it. The setters supply the grid, the cell builder and the popups; the first two must be
 * set before Start, which reads them once. After that the cells call back in for the touch sound,
 * for the unlock popup, and for UpdateCars when a tap changes which cars race.
 */
#include "game/ui/menus/Garage.h"

#include "engine/core/GameObject.h"
#include "game/audio/AudioManager.h"
#include "game/persistence/PreferencesManager.h"
#include "game/progress/Cars.h"
#include "game/ui/Panel.h"
#include "game/ui/Popup.h"
#include "game/ui/menus/GarageCar.h"
#include "game/ui/menus/UnlockCarPopup.h"

namespace game {

void Garage::SetCarGrid(engine::GameObject* grid) { carGrid = grid; }
void Garage::SetUnlockCarPopup(UnlockCarPopup* popup) { unlockCarPopup = popup; }
void Garage::SetTutorialPopup(Popup* popup) { tutorialPopup = popup; }

void Garage::Awake() {
    // When the claim fails, panel stays null: Toggle is skipped and IsShown answers false.
    if (!ClaimOrDestroy(*this)) return;
    panel = gameObject().GetComponent<Panel>();
}

void Garage::OnDestroy() {
    Release(*this);
}

void Garage::Start() {
    engine::GameObject* grid = carGrid.Get();
    if (grid == nullptr || !carThumbnailPrefab) return;
    // Whatever the grid held goes first, so with no catalogue it ends up empty.
    for (engine::Transform* child : grid->transform().Children()) engine::GameObject::Destroy(child->gameObject());
    const Cars* cars = Cars::Instance();
    if (cars == nullptr) return;
    for (const Car& car : cars->GetAll()) carThumbnailPrefab(*grid).SetCar(car);
}

void Garage::Show() {
    if (panel != nullptr) panel->Toggle(true, true);
    if (!PreferencesManager::GarageTutorialSeen()) {
        if (Popup* tutorial = tutorialPopup.Get()) {
            tutorial->gameObject().SetActive(true);
            tutorial->Show();
        }
        // Set outside the popup check: the first opening counts as seen even with no tutorial to
        // show.
        PreferencesManager::SetGarageTutorialSeen(true);
    }
}

void Garage::Hide() {
    if (panel != nullptr) panel->Toggle(false, true);
}

bool Garage::IsShown() const { return panel != nullptr && panel->IsVisible(); }

void Garage::SetAudio(AudioManager* a) { audio = a; }

void Garage::PlayTouchSound() const {
    if (AudioManager* a = audio.Get()) a->PlayTouchSound(1.0f);
}

void Garage::ShowUnlockCarPopup(GarageCar& car) {
    PlayTouchSound();
    if (UnlockCarPopup* popup = unlockCarPopup.Get()) popup->OpenWithGarageCar(car);
}

void Garage::UpdateCars() {
    engine::GameObject* grid = carGrid.Get();
    if (grid == nullptr) return;
    for (GarageCar* car : grid->GetComponentsInChildren<GarageCar>()) car->UpdateStatus();
}

}  // namespace game
