/*
 * Reports a point to the live race when a collider whose object has a CarBody enters; without a
 * race controller the entry is dropped.
 */
#include "game/race/track/Checkpoint.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "game/race/cars/CarBody.h"
#include "game/race/scene/RaceController.h"

namespace game {

void Checkpoint::OnTriggerEnter2D(engine::Collider2D& other) {
    if (other.gameObject().GetComponent<CarBody>() == nullptr) return;
    if (IRaceController* race = RaceController::Instance()) race->Point(transform(), pointOnOtherSide);
}

}  // namespace game
