#pragma once
// The garage panel of the main menu: every car of the catalogue in a grid,
// the car unlock popup, and a tutorial shown on the first opening only.
#include <functional>

#include "engine/core/Component.h"
#include "game/core/SingleInstance.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace game {

class AudioManager;
class GarageCar;
class Panel;
class Popup;
class UnlockCarPopup;

class Garage : public engine::Component, public SingleInstance<Garage> {
public:
    using CarPrefab = std::function<GarageCar&(engine::GameObject& grid)>;

    void SetCarGrid(engine::GameObject* grid);
    void SetCarThumbnailPrefab(CarPrefab prefab) { carThumbnailPrefab = std::move(prefab); }
    void SetUnlockCarPopup(UnlockCarPopup* popup);
    void SetTutorialPopup(Popup* popup);
    // Where the touch sound of the garage and its cells plays; none: silent.
    void SetAudio(AudioManager* a);
    void PlayTouchSound() const;
    [[nodiscard]] UnlockCarPopup* GetUnlockCarPopup() const { return unlockCarPopup.Get(); }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void Show();
    void Hide();
    [[nodiscard]] bool IsShown() const;
    void ShowUnlockCarPopup(GarageCar& car);
    // Every card shows its car's state again.
    void UpdateCars();

private:
    engine::Ref<engine::GameObject> carGrid;
    CarPrefab carThumbnailPrefab;
    engine::Ref<UnlockCarPopup> unlockCarPopup;
    engine::Ref<Popup> tutorialPopup;
    engine::Ref<AudioManager> audio;
    Panel* panel = nullptr;
};

}  // namespace game
