#include "game/race/cars/RaceContacts.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/race/cars/CarBody.h"
#include "game/race/cars/RaceController.h"
#include "game/race/track/Checkpoint.h"

namespace game {
namespace {

// The live component a contact was delivered to: on the collider's object, or
// on its body's object when that is another one (as the physics delivers).
template <class C>
C* Told(engine::Collider2D& collider) {
    engine::GameObject& own = collider.gameObject();
    engine::GameObject* body = nullptr;
    if (engine::Rigidbody2D* rb = collider.AttachedRigidbody(); rb != nullptr && &rb->gameObject() != &own) body = &rb->gameObject();
    for (engine::GameObject* target : {&own, body}) {
        if (target == nullptr || target->IsDestroyed() || !target->ActiveInHierarchy()) continue;
        if (C* c = target->GetComponent<C>(); c != nullptr && c->IsLive()) return c;
    }
    return nullptr;
}

// Where a car body's crash happened: the first contact point, else halfway
// between the cars (physics always gives a point for a solid contact).
engine::ContactPoint2D CrashPoint(const CarBody& body, const engine::Collision2D& told) {
    if (told.ContactCount() > 0) return told.GetContact(0);
    engine::ContactPoint2D midway;
    midway.point = (body.transform().Position() + told.collider->transform().Position()) * 0.5f;
    midway.collider = told.collider;
    midway.otherCollider = told.otherCollider;
    midway.rigidbody = told.rigidbody;
    return midway;
}

}  // namespace

RaceContacts::RaceContacts(engine::PhysicsSystem& physics, IRaceController& told) : race(told) {
    stepped = physics.OnStepped().Subscribe([this, &physics] { ReadStep(physics); });
}

void RaceContacts::ReadStep(const engine::PhysicsSystem& physics) {
    for (const engine::StepContact& contact : physics.StepContacts()) {
        if (contact.a.Get() == nullptr || contact.b.Get() == nullptr) continue;
        switch (contact.kind) {
            case engine::StepContact::Kind::CollisionEnter: Collision(contact); break;
            case engine::StepContact::Kind::TriggerEnter: Trigger(contact); break;
            case engine::StepContact::Kind::TriggerExit: break;
        }
    }
}

void RaceContacts::Collision(const engine::StepContact& contact) {
    engine::Collider2D& a = *contact.a.Get();
    engine::Collider2D& b = *contact.b.Get();
    // Each car of the crash reports it, as each car body is told of it.
    if (const CarBody* body = Told<CarBody>(a); body != nullptr && b.gameObject().GetComponent<CarBody>() != nullptr) {
        race.Crashed(CrashPoint(*body, contact.forA));
    }
    if (const CarBody* body = Told<CarBody>(b); body != nullptr && a.gameObject().GetComponent<CarBody>() != nullptr) {
        race.Crashed(CrashPoint(*body, contact.forB));
    }
}

void RaceContacts::Trigger(const engine::StepContact& contact) {
    engine::Collider2D& a = *contact.a.Get();
    engine::Collider2D& b = *contact.b.Get();
    for (auto [area, other] : {std::pair{&a, &b}, std::pair{&b, &a}}) {
        if (Checkpoint* checkpoint = Told<Checkpoint>(*area); checkpoint != nullptr && other->gameObject().GetComponent<CarBody>() != nullptr) {
            race.Point(checkpoint->transform(), checkpoint->PointOnOtherSide());
        }
    }
}

}  // namespace game
