#pragma once
// 2D physics on Box2D, used for contacts and point queries only.
//
// Set-up: every Rigidbody2D is a Box2D *dynamic* body (gravity 0, no sleep,
// no continuous collision) and every collider without one sits on a *static*
// body of its own. Box2D makes contacts only where one body is dynamic, which
// gives: body/body and body/fixed collider pairs report contacts; two fixed
// colliders never do. Before each step every body is put where its transform
// is, and each contact's response is switched off as it is solved, so physics
// never moves anything: transforms drive, contacts are only observed.
// Triggers are Box2D sensors: they report overlaps, never collisions.
//
// Steps are fixed (1/60 s by default) and paid from the frame's scaled time,
// so nothing steps while the time scale is 0. Several steps due in one frame
// run as one, since transforms only change between frames.
//
// Contacts are collected during the step and delivered after it, to the live
// components of both objects (and of a collider's body object, when that is
// another object). Box2D is never changed from inside a callback: colliders
// and bodies that come and go are applied at the next step or query.
//
// The same contacts are also kept as the step's list, in the order they were
// delivered, and OnStepped is raised once delivery is over: a reader that
// wants a step's events as a whole (the race's crashes and checkpoints) takes
// them there instead of from inside the callbacks.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/System.h"
#include "engine/physics/Collision2D.h"

namespace engine {

class Collider2D;

// One contact of a step, as both objects were told of it.
struct StepContact {
    enum class Kind { CollisionEnter, TriggerEnter, TriggerExit };
    Kind kind = Kind::CollisionEnter;
    Ref<Collider2D> a;
    Ref<Collider2D> b;
    Collision2D forA;  // collisions only: what a was told (the other collider is b)
    Collision2D forB;  // and what b was told
};

struct PhysicsSettings {
    float fixedStep = 1.0f / 60.0f;
};

class PhysicsSystem : public System {
public:
    explicit PhysicsSystem(PhysicsSettings settings = {});
    ~PhysicsSystem() override;
    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;

    void BeforeUpdate(World& world) override;
    void ComponentLiveChanged(Component& component, bool live) override;

    // One fixed step now, then delivery (tests and benchmarks).
    void Step();
    // Live colliders containing the point, triggers included, in creation order.
    [[nodiscard]] std::vector<Collider2D*> OverlapPointAll(Vec2 point);

    // The last step's contacts, in delivery order (kept until the next step).
    [[nodiscard]] const std::vector<StepContact>& StepContacts() const;
    // Raised after each step, once its contacts have been delivered.
    [[nodiscard]] EventSink<>& OnStepped() { return onStepped_; }

    [[nodiscard]] float FixedStep() const { return settings_.fixedStep; }
    [[nodiscard]] std::int64_t StepCount() const { return steps_; }
    [[nodiscard]] std::size_t BodyCount() const;

private:
    struct Impl;
    PhysicsSettings settings_;
    std::unique_ptr<Impl> impl_;
    double accumulator_ = 0.0;
    std::int64_t steps_ = 0;
    Event<> onStepped_;
};

// Class-level queries on the running world's physics.
class Physics2D {
public:
    [[nodiscard]] static std::vector<Collider2D*> OverlapPointAll(Vec2 point);
    [[nodiscard]] static PhysicsSystem* System();
};

}  // namespace engine
