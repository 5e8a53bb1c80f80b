#include "game/race/cars/CarBody.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "game/race/cars/CarPrefab.h"
#include "game/race/scene/RaceController.h"

namespace game {

void CarBody::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (collision.collider == nullptr) return;
    engine::GameObject& other = collision.collider->gameObject();
    if (other.GetComponent<CarBody>() == nullptr) return;
    if (IRaceController* race = RaceController::Instance()) {
        if (collision.ContactCount() > 0) {
            race->Crashed(collision.GetContact(0));
        } else {
            // Physics always gives a point for a solid contact; halfway between the cars is the next best.
            engine::ContactPoint2D midway;
            midway.point = (transform().Position() + other.transform().Position()) * 0.5f;
            midway.collider = collision.collider;
            midway.otherCollider = collision.otherCollider;
            midway.rigidbody = collision.rigidbody;
            race->Crashed(midway);
        }
    }
    if (CarPrefab* car = other.GetComponentInParent<CarPrefab>()) car->ForceStop();
}

}  // namespace game
