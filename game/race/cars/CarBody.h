#pragma once
// Sits on a car's collision body and turns a contact with another car body
// into a crash: the race controller hears of it and the other car stops at
// once. The other car reports the same contact, so both stop and the crash is
// reported twice. A body that is a trigger (a car waiting to be released)
// never collides.
#include "engine/core/Component.h"

namespace game {

class CarBody : public engine::Component {
public:
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
};

}  // namespace game
