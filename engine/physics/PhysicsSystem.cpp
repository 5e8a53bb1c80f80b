/*
 * Uses Box2D to detect contacts while the transforms stay in charge of where things are. A step
 * runs in a fixed order: Sync copies transforms and shapes into Box2D, the world steps, and
 * Deliver passes the recorded enters and exits to components. The Box2D callbacks only record,
 * because the world is locked while it steps and game code may destroy objects.
 * ComponentLiveChanged keeps the body and collider records matched to the live components, and
 * point queries run Sync as well, so they answer for the current transforms.
 */
#include "engine/physics/PhysicsSystem.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <string>
#include <typeinfo>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Guarded.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {
namespace {

// Compared exactly, so an object that has not moved costs no SetTransform and the smallest move is
// passed on.
struct Pose {
    Vec2 position;
    float radians = 0.0f;
    bool operator==(const Pose&) const = default;
};

// Position and turn of an object, without its scale (which goes into the shapes).
Pose PoseOf(const Affine2& m) { return {{m.tx, m.ty}, std::atan2(m.b, m.a)}; }

// Takes world points into the space of the pose. With position (3, 0) and a quarter turn, cs is 0
// and sn is 1, the translation comes out as (0, 3), and the world point (3, 0) lands on the
// origin.
Affine2 InversePose(const Pose& p) {
    const float cs = std::cos(p.radians);
    const float sn = std::sin(p.radians);
    // Transpose of the rotation, then the turned-back translation.
    return {cs, -sn, sn, cs, -(cs * p.position.x + sn * p.position.y), -(-sn * p.position.x + cs * p.position.y)};
}

bool SameMatrix(const Affine2& x, const Affine2& y) {
    return x.a == y.a && x.b == y.b && x.c == y.c && x.d == y.d && x.tx == y.tx && x.ty == y.ty;
}

b2Vec2 ToB2(Vec2 v) { return {v.x, v.y}; }
Vec2 FromB2(const b2Vec2& v) { return {v.x, v.y}; }

// A convex piece as Box2D takes it, or false when the piece (after scaling)
// is too small for Box2D to keep apart: Box2D would silently make a box of it.
bool MakePolygon(const std::vector<Vec2>& part, const Affine2& m, b2PolygonShape& out) {
    std::array<b2Vec2, b2_maxPolygonVertices> pts{};
    int count = 0;
    // A squared distance: half a slop squared, times four, is exactly one b2_linearSlop squared.
    // Points closer together than one slop are merged.
    constexpr float weld = (0.5f * b2_linearSlop) * (0.5f * b2_linearSlop) * 4.0f;
    for (const Vec2& p : part) {
        if (count == b2_maxPolygonVertices) break;
        const b2Vec2 v = ToB2(m.Apply(p));
        bool unique = true;
        for (int j = 0; j < count && unique; ++j) unique = b2DistanceSquared(v, pts[static_cast<std::size_t>(j)]) > weld;
        if (unique) pts[static_cast<std::size_t>(count++)] = v;
    }
    // Welding may leave a point or a line, which has no inside.
    if (count < 3) return false;
    // Shoelace sum, twice the area: a unit square gives 2, hence the half below. The absolute
    // value accepts either winding, as a mirrored scale reverses it. Points nearly in a line pass
    // the count above but fail here.
    float twice = 0.0f;
    for (int i = 0; i < count; ++i) twice += b2Cross(pts[static_cast<std::size_t>(i)], pts[static_cast<std::size_t>((i + 1) % count)]);
    if (std::fabs(twice) * 0.5f < b2_linearSlop * b2_linearSlop) return false;
    out.Set(pts.data(), count);
    return true;
}

}  // namespace

// Holds the Box2D world and the records that tie it to components. The world owns the bodies and
// fixtures; the records keep plain pointers to them, so a pointer must be cleared whenever its
// Box2D object is destroyed.
struct PhysicsSystem::Impl : public b2ContactListener {
    // The body stays null until the first Sync after registration; pose is what Box2D was last
    // given.
    struct BodyRec {
        Rigidbody2D* rb = nullptr;
        b2Body* body = nullptr;
        Pose pose;
    };
    // A collider sits either on its attached body or on a static body of its own. The trigger
    // flag, shapeVersion and shapeMatrix are the inputs its fixtures were last built from, which
    // lets SyncCollider see whether anything changed.
    struct ColliderRec {
        Collider2D* collider = nullptr;
        Rigidbody2D* attached = nullptr;
        bool bound = false;        // attachment resolved
        b2Body* ownBody = nullptr;  // fixed collider's static body
        Pose ownPose;
        std::vector<b2Fixture*> fixtures;
        bool built = false;
        Affine2 shapeMatrix;
        std::uint32_t shapeVersion = 0;
        bool trigger = false;
    };
    enum class Kind { CollisionEnter, TriggerEnter, TriggerExit };
    // The colliders are held by Ref because they may be destroyed between recording and delivery;
    // Deliver skips an event when either no longer resolves.
    struct Pending {
        Kind kind = Kind::CollisionEnter;
        Ref<Collider2D> a;
        Ref<Collider2D> b;
        std::array<Vec2, 2> points{};
        int pointCount = 0;
        Vec2 normal;  // from a towards b
    };

    std::vector<StepContact> stepContacts;
    b2World world{b2Vec2(0.0f, 0.0f)};
    std::vector<BodyRec> bodies;
    std::vector<ColliderRec> colliders;
    // Set when a collider or body is added or a body is removed, so that the next Sync looks up
    // attachments again.
    bool structureDirty = false;
    // Touching fixture pairs per collider pair: one enter and one exit per collider pair.
    // A sorted list rather than a map: contacts come and go every frame, and a list
    // keeps its room where a map would allocate a node per new pair.
    using PairKey = std::pair<std::uint64_t, std::uint64_t>;
    struct Touch {
        PairKey key;
        int fixturePairs = 0;
    };
    std::vector<Touch> touching;
    std::vector<Pending> pending;
    // Apart from pending, because callbacks run while this list is being walked and may cause new
    // events to be recorded.
    std::vector<Pending> delivering;
    // Room kept between steps so that steady frames do not allocate.
    std::vector<b2PolygonShape> shapeScratch;
    std::vector<Component*> componentScratch;
    std::vector<Ref<Component>> targetScratch;

    Impl() {
        // A sleeping body would stop updating its contacts, and continuous physics could move
        // bodies to a time of impact, away from their transforms.
        world.SetAllowSleeping(false);
        world.SetContinuousPhysics(false);
        world.SetContactListener(this);
    }

    static Collider2D* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

    // Gives the same key whichever way round Box2D reports the pair: serials 7 and 3 give (3, 7)
    // both times. std::minmax returns references to the temporaries, so the explicit return type
    // is needed; it copies the values before they expire.
    static PairKey Key(const Collider2D& a, const Collider2D& b) { return std::minmax(a.Serial(), b.Serial()); }

    // Yields the place where the key is or would be inserted, so callers must test for the end and
    // for a different key.
    std::vector<Touch>::iterator FindTouch(const PairKey& key) {
        return std::lower_bound(touching.begin(), touching.end(), key, [](const Touch& t, const PairKey& k) { return t.key < k; });
    }

    // ---- Box2D callbacks: record only ----
    void BeginContact(b2Contact* contact) override {
        Collider2D* a = ColliderOf(contact->GetFixtureA());
        Collider2D* b = ColliderOf(contact->GetFixtureB());
        if (a == nullptr || b == nullptr || a == b) return;
        const PairKey key = Key(*a, *b);
        auto at = FindTouch(key);
        // Inserting at the lower bound keeps the list sorted, which FindTouch relies on.
        if (at == touching.end() || at->key != key) at = touching.insert(at, Touch{key, 0});
        // Just the first touching fixture pair makes an event. If two pieces of one collider touch
        // a box, the count goes 1, 2 and one enter is recorded; on parting it goes 1, 0 and
        // EndContact sees one end.
        if (++at->fixturePairs != 1) return;
        const bool sensor = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
        Pending p;
        p.kind = sensor ? Kind::TriggerEnter : Kind::CollisionEnter;
        p.a = a;
        p.b = b;
        // Sensor contacts carry no manifold, so points and normal are read for solid ones alone.
        // Box2D's normal runs from fixture A to B, which matches a and b here.
        if (!sensor) {
            b2WorldManifold wm;
            contact->GetWorldManifold(&wm);
            p.pointCount = std::clamp(contact->GetManifold()->pointCount, 0, 2);
            for (int i = 0; i < p.pointCount; ++i) p.points[static_cast<std::size_t>(i)] = FromB2(wm.points[i]);
            p.normal = FromB2(wm.normal);
        }
        pending.push_back(p);
    }

    // Box2D calls this during a step and also when a touching fixture is destroyed, so exits can
    // be queued from Sync or a removal and wait for the next Deliver. The end of a solid contact
    // lowers the count but reports nothing.
    void EndContact(b2Contact* contact) override {
        Collider2D* a = ColliderOf(contact->GetFixtureA());
        Collider2D* b = ColliderOf(contact->GetFixtureB());
        if (a == nullptr || b == nullptr || a == b) return;
        const PairKey key = Key(*a, *b);
        auto it = FindTouch(key);
        if (it == touching.end() || it->key != key) return;
        if (--it->fixturePairs > 0) return;
        touching.erase(it);
        if (contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor()) {
            Pending p;
            p.kind = Kind::TriggerExit;
            p.a = a;
            p.b = b;
            pending.push_back(p);
        }
    }

    // Contacts are observed, never solved: physics must not push bodies.
    void PreSolve(b2Contact* contact, const b2Manifold* /*oldManifold*/) override { contact->SetEnabled(false); }

    // ---- bookkeeping ----
    BodyRec* FindBody(const Rigidbody2D* rb) {
        for (auto& b : bodies) {
            if (b.rb == rb) return &b;
        }
        return nullptr;
    }

    // Destroying a touching fixture runs EndContact, so the touch counts stay right and trigger
    // exits are queued. Clearing built makes the next SyncCollider build afresh.
    void DropFixtures(ColliderRec& rec) {
        for (b2Fixture* f : rec.fixtures) f->GetBody()->DestroyFixture(f);
        rec.fixtures.clear();
        rec.built = false;
    }

    // The fixtures go first: DestroyBody would take them along and leave rec.fixtures pointing at
    // freed memory.
    void DropOwnBody(ColliderRec& rec) {
        if (rec.ownBody == nullptr) return;
        DropFixtures(rec);
        world.DestroyBody(rec.ownBody);
        rec.ownBody = nullptr;
    }

    // Adding the same collider twice is harmless; Box2D objects are not made until the next Sync.
    void AddCollider(Collider2D& c) {
        for (const auto& r : colliders) {
            if (r.collider == &c) return;
        }
        ColliderRec rec;
        rec.collider = &c;
        colliders.push_back(std::move(rec));
        structureDirty = true;
    }

    void RemoveCollider(Collider2D& c) {
        auto it = std::find_if(colliders.begin(), colliders.end(), [&](const ColliderRec& r) { return r.collider == &c; });
        if (it == colliders.end()) return;
        // Needed besides DropOwnBody, which returns early for a collider attached to a Rigidbody2D
        // and would leave its fixtures on that body.
        DropFixtures(*it);
        DropOwnBody(*it);
        colliders.erase(it);
    }

    void AddBody(Rigidbody2D& rb) {
        if (FindBody(&rb) != nullptr) return;
        BodyRec rec;
        rec.rb = &rb;
        bodies.push_back(rec);
        structureDirty = true;
    }

    void RemoveBody(Rigidbody2D& rb) {
        auto it = std::find_if(bodies.begin(), bodies.end(), [&](const BodyRec& b) { return b.rb == &rb; });
        if (it == bodies.end()) return;
        // Colliders let go of their fixtures before the body is destroyed, since it would free
        // them. Marked as unbound, they find another body at the next Sync or get a static one.
        for (auto& rec : colliders) {
            if (rec.attached == &rb) {
                DropFixtures(rec);
                rec.attached = nullptr;
                rec.bound = false;
            }
        }
        if (it->body != nullptr) world.DestroyBody(it->body);
        bodies.erase(it);
        structureDirty = true;
    }

    // Puts Box2D where the transforms are.
    void Sync() {
        // Attachments are settled first, then body poses, then colliders, because SyncCollider
        // relies on both earlier results.
        if (structureDirty) {
            for (auto& rec : colliders) {
                Rigidbody2D* want = rec.collider->AttachedRigidbody();
                if (!rec.bound || want != rec.attached) {
                    DropFixtures(rec);
                    // A collider that gains a body gives up its static one. In the other direction
                    // SyncCollider creates the static body when it finds none.
                    if (want != nullptr) DropOwnBody(rec);
                    rec.attached = want;
                    rec.bound = true;
                }
            }
            structureDirty = false;
        }
        for (auto& b : bodies) {
            const Pose pose = PoseOf(b.rb->transform().LocalToWorld());
            if (b.body == nullptr) {
                b2BodyDef def;
                // Dynamic although nothing here is pushed: Box2D makes contacts only when at least
                // one of the two bodies is dynamic.
                def.type = b2_dynamicBody;
                def.position = ToB2(pose.position);
                def.angle = pose.radians;
                def.allowSleep = false;
                def.gravityScale = 0.0f;
                b.body = world.CreateBody(&def);
            } else if (!(pose == b.pose)) {
                b.body->SetTransform(ToB2(pose.position), pose.radians);
            }
            b.pose = pose;
            // The Rigidbody2D gets the pose that Box2D was given, with the angle in degrees: a
            // quarter turn is stored as 90.
            b.rb->position_ = pose.position;
            b.rb->rotation_ = pose.radians * Rad2Deg;
        }
        for (auto& rec : colliders) SyncCollider(rec);
    }

    // First finds the body the shape belongs on, moving or creating a static one if needed, then
    // brings the fixtures up to date by the cheapest way that fits: leave them, reshape them or
    // replace them.
    void SyncCollider(ColliderRec& rec) {
        const Affine2 worldMatrix = rec.collider->transform().LocalToWorld();
        b2Body* body = nullptr;
        Pose pose;
        if (rec.attached != nullptr) {
            BodyRec* b = FindBody(rec.attached);
            if (b == nullptr || b->body == nullptr) return;
            body = b->body;
            pose = b->pose;
        } else {
            pose = PoseOf(worldMatrix);
            if (rec.ownBody == nullptr) {
                b2BodyDef def;
                // Two static bodies never touch in Box2D, so fixed colliders do not report each
                // other.
                def.type = b2_staticBody;
                def.position = ToB2(pose.position);
                def.angle = pose.radians;
                rec.ownBody = world.CreateBody(&def);
            } else if (!(pose == rec.ownPose)) {
                rec.ownBody->SetTransform(ToB2(pose.position), pose.radians);
            }
            rec.ownPose = pose;
            body = rec.ownBody;
        }
        // Takes collider space to body space, keeping scale and any child offset. With the body at
        // (2, 0) and the collider at (3, 0) scaled by 2, the local point (1, 0) is (5, 0) in the
        // world and (3, 0) on the body.
        const Affine2 m = InversePose(pose) * worldMatrix;
        const bool trigger = rec.collider->IsTrigger();
        const std::uint32_t version = rec.collider->ShapeVersion();
        // The usual way out for an unchanged shape. The matrix is compared exactly, so rounding in
        // a moving object may fail this test; the in-place path below then keeps its contacts.
        if (rec.built && trigger == rec.trigger && version == rec.shapeVersion && SameMatrix(m, rec.shapeMatrix)) return;

        std::vector<b2PolygonShape>& shapes = shapeScratch;
        shapes.clear();
        for (const auto& part : rec.collider->ConvexParts()) {
            b2PolygonShape shape;
            // Pieces that are too small are left out. If none remain, the collider has no fixtures
            // but still counts as built, so it is not tried again until an input changes.
            if (MakePolygon(part, m, shape)) shapes.push_back(shape);
        }
        // Same pieces with the same point counts: reshape in place, so contacts carry on.
        bool inPlace = rec.built && trigger == rec.trigger && shapes.size() == rec.fixtures.size();
        for (std::size_t i = 0; inPlace && i < shapes.size(); ++i) {
            inPlace = static_cast<b2PolygonShape*>(rec.fixtures[i]->GetShape())->m_count == shapes[i].m_count;
        }
        if (inPlace) {
            // The cast holds because fixtures are created from polygons alone. The fixture has its
            // own copy of the shape, and this overwrites that copy.
            for (std::size_t i = 0; i < shapes.size(); ++i) *static_cast<b2PolygonShape*>(rec.fixtures[i]->GetShape()) = shapes[i];
            body->SetTransform(body->GetPosition(), body->GetAngle());  // refreshes the broad-phase boxes
        } else {
            // New fixtures: a trigger switch starts every contact over.
            DropFixtures(rec);
            // CreateFixture clones the shape, so pointing at the scratch list is fine although it
            // is reused for the next collider.
            for (const auto& shape : shapes) {
                b2FixtureDef def;
                def.shape = &shape;
                def.isSensor = trigger;
                def.density = 1.0f;
                def.friction = 0.0f;
                // ColliderOf reads this back in the contact callbacks and point queries.
                def.userData.pointer = reinterpret_cast<std::uintptr_t>(rec.collider);
                rec.fixtures.push_back(body->CreateFixture(&def));
            }
        }
        rec.built = true;
        rec.trigger = trigger;
        rec.shapeVersion = version;
        rec.shapeMatrix = m;
    }

    template <typename F>
    void DeliverTo(Collider2D& self, F&& call) {
        GameObject& go = self.gameObject();
        GameObject* bodyObject = nullptr;
        // The body's object is told too, but not when the collider sits on that same object, which
        // would then hear of the event twice.
        if (Rigidbody2D* rb = self.AttachedRigidbody(); rb != nullptr && &rb->gameObject() != &go) bodyObject = &rb->gameObject();
        // The lists are borrowed, so a delivery started from a callback gets lists of its own.
        std::vector<Component*> components = std::move(componentScratch);
        std::vector<Ref<Component>> list = std::move(targetScratch);
        for (GameObject* target : {&go, bodyObject}) {
            // Tested as the loop reaches the target, since a callback on the first one may have
            // destroyed or deactivated the second.
            if (target == nullptr || target->IsDestroyed() || !target->ActiveInHierarchy()) continue;
            target->GetComponents(components);
            list.clear();
            // The components are fixed as Refs before the first call. A callback may add, disable
            // or destroy others, so each Ref is resolved again and checked to be live just before
            // its turn.
            for (Component* c : components) list.emplace_back(c);
            for (auto& ref : list) {
                Component* c = ref.Get();
                if (c != nullptr && c->IsLive()) call(*c);
            }
        }
        // Empties the list but keeps its room, so no Refs linger between steps.
        list.clear();
        componentScratch = std::move(components);
        targetScratch = std::move(list);
    }

    // Describes the contact as self sees it: collider is the other side, otherCollider its own.
    // The caller supplies the normal already turned for self; contacts beyond pointCount keep
    // their defaults.
    static Collision2D MakeCollision(Collider2D& self, Collider2D& other, const Pending& p, Vec2 normal) {
        Collision2D col;
        col.collider = &other;
        col.otherCollider = &self;
        col.rigidbody = other.AttachedRigidbody();
        col.contactCount = p.pointCount;
        for (int i = 0; i < p.pointCount; ++i) {
            auto& cp = col.contacts[static_cast<std::size_t>(i)];
            cp.point = p.points[static_cast<std::size_t>(i)];
            cp.normal = normal;
            cp.collider = &other;
            cp.otherCollider = &self;
            cp.rigidbody = col.rigidbody;
        }
        return col;
    }

    void Deliver() {
        // Swapping with the emptied list takes over the events and leaves pending its room. What
        // callbacks cause from here on is recorded for the next delivery.
        delivering.clear();
        delivering.swap(pending);
        stepContacts.clear();
        for (const Pending& p : delivering) {
            Collider2D* a = p.a.Get();
            Collider2D* b = p.b.Get();
            if (a == nullptr || b == nullptr) continue;
            StepContact& told = stepContacts.emplace_back();
            told.a = a;
            told.b = b;
            switch (p.kind) {
                case Kind::CollisionEnter: {
                    // The recorded normal runs from a to b, while a receiver expects it to come
                    // from the other collider. For (1, 0), a gets (-1, 0) and b gets (1, 0).
                    const Collision2D forA = MakeCollision(*a, *b, p, -p.normal);
                    const Collision2D forB = MakeCollision(*b, *a, p, p.normal);
                    // The record is filled in before the first callback, so it is complete
                    // whatever the callbacks do.
                    told.kind = StepContact::Kind::CollisionEnter;
                    told.forA = forA;
                    told.forB = forB;
                    DeliverTo(*a, [&](Component& c) { Guarded(c, "OnCollisionEnter2D", [&] { c.OnCollisionEnter2D(forA); }); });
                    // The callbacks on a may have destroyed either collider, so both are resolved
                    // again before b is told.
                    if (p.b.Get() != nullptr && p.a.Get() != nullptr) {
                        DeliverTo(*b, [&](Component& c) { Guarded(c, "OnCollisionEnter2D", [&] { c.OnCollisionEnter2D(forB); }); });
                    }
                    break;
                }
                case Kind::TriggerEnter:
                    told.kind = StepContact::Kind::TriggerEnter;
                    DeliverTo(*a, [&](Component& c) { Guarded(c, "OnTriggerEnter2D", [&] { c.OnTriggerEnter2D(*b); }); });
                    DeliverTo(*b, [&](Component& c) { Guarded(c, "OnTriggerEnter2D", [&] { c.OnTriggerEnter2D(*a); }); });
                    break;
                case Kind::TriggerExit:
                    told.kind = StepContact::Kind::TriggerExit;
                    DeliverTo(*a, [&](Component& c) { Guarded(c, "OnTriggerExit2D", [&] { c.OnTriggerExit2D(*b); }); });
                    DeliverTo(*b, [&](Component& c) { Guarded(c, "OnTriggerExit2D", [&] { c.OnTriggerExit2D(*a); }); });
                    break;
            }
        }
        delivering.clear();
    }
};

PhysicsSystem::PhysicsSystem(PhysicsSettings settings) : settings_(settings), impl_(std::make_unique<Impl>()) {
    // Written as a negation so that NaN is caught along with zero and negative values;
    // BeforeUpdate divides by the step.
    if (!(settings_.fixedStep > 0.0f)) settings_.fixedStep = 1.0f / 60.0f;
}

PhysicsSystem::~PhysicsSystem() = default;

// Registers components as they become live and drops them when they stop, so that the records hold
// no pointer to a component that has gone. Other component types are ignored.
void PhysicsSystem::ComponentLiveChanged(Component& component, bool live) {
    if (auto* c = dynamic_cast<Collider2D*>(&component)) {
        if (live) {
            impl_->AddCollider(*c);
        } else {
            impl_->RemoveCollider(*c);
        }
    } else if (auto* rb = dynamic_cast<Rigidbody2D*>(&component)) {
        if (live) {
            impl_->AddBody(*rb);
        } else {
            impl_->RemoveBody(*rb);
        }
    }
}

// Runs at most one step per frame and drops whole steps that were missed. With a step of 0.02 and
// a frame of 0.05, two steps are taken off, 0.01 is carried over and Step runs once.
void PhysicsSystem::BeforeUpdate(World& world) {
    const auto step = static_cast<double>(settings_.fixedStep);
    accumulator_ += static_cast<double>(world.Clock().deltaTime);
    // The small tolerance counts a sum that rounding left just short of a full step. The
    // subtraction below can then dip under zero, hence the max.
    if (accumulator_ + 1e-7 < step) return;
    accumulator_ = std::max(0.0, accumulator_ - std::floor((accumulator_ + 1e-7) / step) * step);
    Step();
}

void PhysicsSystem::Step() {
    impl_->Sync();
    // One iteration of each kind suffices, as PreSolve leaves the solver no contacts to work on.
    impl_->world.Step(settings_.fixedStep, 1, 1);
    ++steps_;
    impl_->Deliver();
    // Raised after Deliver, so listeners can read this step's events from StepContacts.
    if (onStepped_.HasListeners()) onStepped_.Raise();
}

// The list is replaced by the next step's events, so a caller who needs it longer must copy it.
const std::vector<StepContact>& PhysicsSystem::StepContacts() const { return impl_->stepContacts; }

// Syncs first, so objects moved since the last step are found where they are now. Enters are not
// recorded by this, as they need a world step.
std::vector<Collider2D*> PhysicsSystem::OverlapPointAll(Vec2 point) {
    impl_->Sync();
    struct Query : b2QueryCallback {
        b2Vec2 p;
        std::vector<Collider2D*> hits;
        bool ReportFixture(b2Fixture* f) override {
            if (f->TestPoint(p)) {
                Collider2D* c = Impl::ColliderOf(f);
                // A collider made of several pieces can be hit more than once but is listed once.
                if (c != nullptr && std::find(hits.begin(), hits.end(), c) == hits.end()) hits.push_back(c);
            }
            return true;
        }
    } query;
    query.p = ToB2(point);
    b2AABB box;
    // The query takes a box, so the point gets a tiny one to gather candidates; TestPoint makes
    // the actual decision.
    box.lowerBound = query.p - b2Vec2(1e-4f, 1e-4f);
    box.upperBound = query.p + b2Vec2(1e-4f, 1e-4f);
    impl_->world.QueryAABB(&query, box);
    std::erase_if(query.hits, [](const Collider2D* c) { return !c->IsLive(); });
    // Box2D reports fixtures in the order of its internal tree; sorting by serial gives a stable
    // creation order.
    std::sort(query.hits.begin(), query.hits.end(), [](const Collider2D* a, const Collider2D* b) { return a->Serial() < b->Serial(); });
    return query.hits;
}

// Includes the static bodies of fixed colliders. Newly added components count only after a Sync
// has created their bodies.
std::size_t PhysicsSystem::BodyCount() const { return static_cast<std::size_t>(impl_->world.GetBodyCount()); }

PhysicsSystem* Physics2D::System() {
    World* w = World::Current();
    return w != nullptr ? w->GetSystem<PhysicsSystem>() : nullptr;
}

// Without a current world or a physics system in it, the answer is an empty list.
std::vector<Collider2D*> Physics2D::OverlapPointAll(Vec2 point) {
    PhysicsSystem* s = System();
    return s != nullptr ? s->OverlapPointAll(point) : std::vector<Collider2D*>{};
}

}  // namespace engine
