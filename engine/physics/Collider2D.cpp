/*
 * Keeps what the shapes share: a serial number, an offset whose change bumps the shape version,
 * and lookups through the parent chain and the physics system.
 */
#include "engine/physics/Collider2D.h"

#include <atomic>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {
namespace {
std::atomic<std::uint64_t> nextSerial{0};
}

Collider2D::Collider2D() : serial_(++nextSerial) {}

void Collider2D::SetOffset(Vec2 offset) {
    if (offset == offset_) return;
    offset_ = offset;
    ShapeChanged();
}

Rigidbody2D* Collider2D::AttachedRigidbody() const {
    // The walk starts at the collider's own object and passes over a body that is not live.
    for (const Transform* t = &transform(); t != nullptr; t = t->Parent()) {
        if (Rigidbody2D* rb = t->gameObject().FindComponent<Rigidbody2D>([](const Rigidbody2D& r) { return r.IsLive(); })) return rb;
    }
    return nullptr;
}

bool Collider2D::OverlapPoint(Vec2 worldPoint) const {
    if (!IsLive()) return false;
    auto* physics = gameObject().world().GetSystem<PhysicsSystem>();
    if (physics == nullptr) return false;
    // The query syncs Box2D with the transforms first, so a move since the last step counts.
    for (Collider2D* c : physics->OverlapPointAll(worldPoint)) {
        if (c == this) return true;
    }
    return false;
}

GameObject& Collision2D::gameObject() const { return collider->gameObject(); }

}  // namespace engine
