#pragma once
// The tap area of a car (on its "Button" child): the finger that landed on it
// slows the car until that finger, or every finger, is lifted. Once the race
// is over taps and lifts are ignored, so a car held through the crash keeps
// braking.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/race/cars/Tappable.h"

namespace game {

class CarPrefab;

class CarButton : public engine::Component, public ITappable {
public:
    void OnTap(int fingerId) override;
    void OnTapUpAnywhere(int fingerId);
    void OnAllTapUp();
    void SpeedUp();

    [[nodiscard]] bool Pressed() const { return pressed; }
    [[nodiscard]] int PressedOn() const { return pressedOn; }
    [[nodiscard]] CarPrefab* Car() const { return car; }

    void Awake() override;
    void OnDestroy() override;

private:
    // Over for the race the car was placed in.
    [[nodiscard]] bool RaceOver() const;

    CarPrefab* car = nullptr;
    bool pressed = false;
    int pressedOn = 0;
    engine::Subscription tapUp;
    engine::Subscription allTapUp;
};

}  // namespace game
