#pragma once
// Sits on a car's collision body: a contact with another car body stops the
// other car at once. The other car's body does the same, so both stop. The
// race hears of the crash after the physics step (RaceContacts), once for
// each car. A body that is a trigger (a car waiting to be released) never
// collides.
#include "engine/core/Component.h"

namespace game {

class CarBody : public engine::Component {
public:
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
};

}  // namespace game
