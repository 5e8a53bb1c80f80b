#pragma once
// One car of the garage grid: an owned (or free) car toggles its favourite
// mark when tapped; a locked one shows its price and opens the unlock popup.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/progress/Car.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

class PictureImage;
class Garage;

class GarageCar : public engine::Component {
public:
    struct Parts {
        PictureImage* carImage = nullptr;
        PictureImage* carShadow = nullptr;
        engine::Text* priceText = nullptr;
        engine::GameObject* lockedGroup = nullptr;     // price and lock
        engine::GameObject* favouriteMark = nullptr;   // the tick of a car in the races
        engine::GameObject* plate = nullptr;           // the card, coloured by state
        engine::Text* nameText = nullptr;              // the car's name
    };
    void SetParts(Parts p) { parts = p; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void SetCar(const Car& car);
    [[nodiscard]] const Car& GetCar() const { return car; }
    [[nodiscard]] bool HasCar() const { return hasCar; }
    void UpdateStatus();
    void Clicked();
    void SetPurchased(bool value);
    void SetFavourited(bool value);
    [[nodiscard]] bool Purchased() const { return purchased; }
    [[nodiscard]] bool Favourited() const { return favourited; }

private:
    [[nodiscard]] Garage* Owner();
    Parts parts;
    Car car;
    bool hasCar = false;
    bool purchased = false;
    bool favourited = false;
    engine::Subscription carsUpdated;
};

}  // namespace game
