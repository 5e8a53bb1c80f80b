/*
 * Remembers which finger pressed the car and turns the press into slowing and its lift into
 * speeding up. Lifts are heard wherever they happen, through two subscriptions that last from
 * Awake to OnDestroy.
 */
#include "game/race/cars/CarButton.h"

#include "engine/core/GameObject.h"
#include "game/race/cars/CarPrefab.h"
#include "game/race/cars/RaceController.h"

namespace game {

void CarButton::Awake() {
    if (const engine::Transform* parent = transform().Parent()) car = parent->gameObject().GetComponent<CarPrefab>();
    tapUp = FingerLifts::OnTapUpAnywhere().Subscribe([this](int fingerId) { OnTapUpAnywhere(fingerId); });
    allTapUp = FingerLifts::OnAllTapUp().Subscribe([this] { OnAllTapUp(); });
}

void CarButton::OnDestroy() {
    tapUp.Reset();
    allTapUp.Reset();
}

// Without a car or a race this is false, so taps still count.
bool CarButton::RaceOver() const {
    const IRaceController* race = car != nullptr ? car->Race() : nullptr;
    return race != nullptr && race->IsGameOver();
}

void CarButton::OnTap(int fingerId) {
    if (RaceOver()) return;
    pressed = true;
    // A second finger landing here takes over the hold, and lifting the first one then does
    // nothing.
    pressedOn = fingerId;
    if (car != nullptr) car->SlowDown();
}

void CarButton::OnTapUpAnywhere(int fingerId) {
    if (!RaceOver() && pressed && fingerId == pressedOn) SpeedUp();
}

void CarButton::OnAllTapUp() {
    if (!RaceOver() && pressed) SpeedUp();
}

void CarButton::SpeedUp() {
    if (car != nullptr) car->SpeedUp();
    pressed = false;
}

}  // namespace game
