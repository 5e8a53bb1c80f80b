/*
 * Halts the car on the other side of a contact by clearing its released flag, without braking, and
 * ignores colliders whose object carries no car body.
 */
#include "game/race/cars/CarBody.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "game/race/cars/CarPrefab.h"

namespace game {

void CarBody::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (collision.collider == nullptr) return;
    engine::GameObject& other = collision.collider->gameObject();
    if (other.GetComponent<CarBody>() == nullptr) return;
    if (CarPrefab* car = other.GetComponentInParent<CarPrefab>()) car->ForceStop();
}

}  // namespace game
