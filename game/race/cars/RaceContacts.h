#pragma once
// Reads the race's contacts once per physics step, after it, and tells the
// race controller in the order they happened: a car body entering a
// checkpoint scores (every entry, whatever the car), and two car bodies
// touching is a crash reported for each of the two cars. Stopping the other
// car stays with CarBody, so cars without a race still stop each other.
#include "engine/core/Event.h"

namespace engine {
class PhysicsSystem;
struct StepContact;
}  // namespace engine

namespace game {

class IRaceController;

class RaceContacts {
public:
    RaceContacts(engine::PhysicsSystem& physics, IRaceController& race);

private:
    void ReadStep(const engine::PhysicsSystem& physics);
    void Collision(const engine::StepContact& contact);
    void Trigger(const engine::StepContact& contact);

    IRaceController& race;
    engine::Subscription stepped;
};

}  // namespace game
