/*
 * Checks which contact callbacks the physics system sends, how often and in which step. The tests
 * build solid or trigger colliders, with or without a rigid body, place them through their
 * transforms and call Step, in which contacts are found and delivered. A recorder on the objects
 * collects what it is told, and the lists are compared afterwards. A pair is reported in the step
 * where it starts or stops touching and not in between, so a test brings things into a known
 * state, changes one thing and steps again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "tests/support/WorldFixture.h"

namespace {

using engine::BoxCollider2D;
using engine::Collider2D;
using engine::Collision2D;
using engine::GameObject;
using engine::PolygonCollider2D;
using engine::Rigidbody2D;
using engine::Vec2;

// Remembers every contact its object was told about.
class Recorder : public engine::Component {
public:
    // The name is copied before the object may go, so it can still be compared once the objects
    // are destroyed. The first two lists grow together: entry i of one belongs to entry i of the
    // other.
    void OnCollisionEnter2D(const Collision2D& c) override {
        collisions.push_back(c);
        collidedWith.push_back(c.gameObject().Name());
        if (destroySelfOnCollision) GameObject::Destroy(gameObject());
    }
    // Both sides of a trigger contact are told, the gate of the visitor and the visitor of the
    // gate, so other is the opposite object on either recorder.
    void OnTriggerEnter2D(Collider2D& other) override { entered.push_back(other.gameObject().Name()); }
    void OnTriggerExit2D(Collider2D& other) override { exited.push_back(other.gameObject().Name()); }

    std::vector<Collision2D> collisions;
    std::vector<std::string> collidedWith;
    std::vector<std::string> entered;
    std::vector<std::string> exited;
    bool destroySelfOnCollision = false;
};

// A world with physics and helpers for one-box objects. Sizes are full widths and heights, so the
// default box reaches 0.5 from its centre, and two of them at the same height touch once their
// centres are 1 apart.
class Contacts : public testsupport::WorldTest {
protected:
    engine::PhysicsSystem& physics = world.AddSystem<engine::PhysicsSystem>();

    // A moving body: rigid body and box on one object, as on a car's body.
    Recorder& Body(const std::string& name, Vec2 at, bool trigger = false, Vec2 size = {1, 1}) {
        GameObject& go = GameObject::Create(name);
        go.transform().SetPosition(at);
        go.AddComponent<Rigidbody2D>();
        go.AddComponent<BoxCollider2D>(size).SetIsTrigger(trigger);
        return go.AddComponent<Recorder>();
    }
    // A collider with no body, like a checkpoint area.
    Recorder& Fixed(const std::string& name, Vec2 at, bool trigger, Vec2 size = {1, 1}) {
        GameObject& go = GameObject::Create(name);
        go.transform().SetPosition(at);
        go.AddComponent<BoxCollider2D>(size).SetIsTrigger(trigger);
        return go.AddComponent<Recorder>();
    }
    // Sets the position outright, so a test decides exactly which boxes overlap; callbacks come
    // only with the next Step.
    static void MoveTo(Recorder& r, Vec2 p) { r.transform().SetPosition(p); }
};

TEST_F(Contacts, TwoSolidBodiesDrivenTogetherEachGetOneEnterWithAPointBetweenThem) {
    Recorder& a = Body("A", {-3, 0});
    Recorder& b = Body("B", {3, 0.2f});
    // The centres are 6 - 0.1 * i apart, so the faces meet at about i = 50 and the boxes overlap
    // for the rest of the loop. Those later steps must not add another enter.
    for (int i = 0; i < 60; ++i) {
        MoveTo(a, {-3.0f + 0.05f * static_cast<float>(i), 0});
        MoveTo(b, {3.0f - 0.05f * static_cast<float>(i), 0.2f});
        Step();
    }
    ASSERT_EQ(a.collisions.size(), 1u);
    ASSERT_EQ(b.collisions.size(), 1u);
    EXPECT_EQ(a.collidedWith[0], "B");
    EXPECT_EQ(b.collidedWith[0], "A");
    const Collision2D& ca = a.collisions[0];
    // Seen from A, collider and rigidbody are the other side's, and otherCollider is A's own.
    EXPECT_EQ(ca.collider, b.gameObject().GetComponent<Collider2D>());
    EXPECT_EQ(ca.otherCollider, a.gameObject().GetComponent<Collider2D>());
    EXPECT_EQ(ca.rigidbody, b.gameObject().GetComponent<Rigidbody2D>());
    for (const Collision2D* c : {&a.collisions[0], &b.collisions[0]}) {
        ASSERT_GE(c->ContactCount(), 1);
        const Vec2 p = c->GetContact(0).point;
        // The faces meet near x = 0, inside the band where the boxes overlap in y.
        EXPECT_NEAR(p.x, 0.0f, 0.1f);
        // A covers y from -0.5 to 0.5 and B from -0.3 to 0.7, so they share -0.3 to 0.5; the
        // bounds leave 0.01 of slack.
        EXPECT_GE(p.y, -0.31f);
        EXPECT_LE(p.y, 0.51f);
    }
    // Each side's normal points away from the other body.
    EXPECT_LT(a.collisions[0].GetContact(0).normal.x, -0.9f);
    EXPECT_GT(b.collisions[0].GetContact(0).normal.x, 0.9f);
}

// Wall covers x from -0.5 to 0.5 and Post from 0 to 1, so they overlap from the start, yet a pair
// is reported only with a rigid body on at least one side. The car at 0.9 reaches back to 0.4 and
// hits both in one step.
TEST_F(Contacts, BodyMeetingAFixedSolidColliderCollidesButTwoFixedCollidersNever) {
    Recorder& wall = Fixed("Wall", {0, 0}, false);
    Recorder& post = Fixed("Post", {0.5f, 0}, false);
    Recorder& car = Body("Car", {5, 0});
    Step();
    MoveTo(car, {0.9f, 0});
    Step();
    EXPECT_EQ(car.collidedWith, (std::vector<std::string>{"Wall", "Post"}));
    EXPECT_EQ(wall.collidedWith, (std::vector<std::string>{"Car"}));
    EXPECT_EQ(post.collidedWith, (std::vector<std::string>{"Car"}));
}

TEST_F(Contacts, TriggerSeesEachEntryOnceAlsoForBodiesMadeOfSeveralPieces) {
    // The gate spans x from -0.25 to 0.25 and y from -2 to 2, so Box at height 0 and the L at 1.2
    // both cross it, while a gap of 0.2 keeps those two from touching each other.
    Recorder& gate = Fixed("Gate", {0, 0}, true, {0.5f, 4});
    Recorder& box = Body("Box", {-3, 0});
    // An L outline: not convex, so it is split into pieces.
    GameObject& l = GameObject::Create("L");
    l.transform().SetPosition({-3, 1.2f});
    l.AddComponent<Rigidbody2D>();
    l.AddComponent<PolygonCollider2D>(std::vector<Vec2>{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0}, {0, 0}, {0, 0.5f}, {-0.5f, 0.5f}});
    // With a single piece the test would prove nothing about counting several pieces as one
    // visitor.
    ASSERT_GT(l.GetComponent<PolygonCollider2D>()->ConvexParts().size(), 1u);
    Recorder& lr = l.AddComponent<Recorder>();

    // The 31 positions are 0.2 apart, so Box is inside the gate for several steps, from x = -0.6
    // to 0.6. The upper arm of the L ends at its centre line, so its pieces reach the gate in
    // different steps and still must count once.
    auto sweep = [&](float from, float to) {
        for (int i = 0; i <= 30; ++i) {
            const float x = from + (to - from) * static_cast<float>(i) / 30.0f;
            MoveTo(box, {x, 0});
            MoveTo(lr, {x, 1.2f});
            Step();
        }
    };
    sweep(-3, 3);  // through once
    sweep(3, -3);  // and back
    // Both arrive in the same steps; the order within one step is Box2D's.
    for (const auto* list : {&gate.entered, &gate.exited}) {
        EXPECT_EQ(std::count(list->begin(), list->end(), "Box"), 2);
        EXPECT_EQ(std::count(list->begin(), list->end(), "L"), 2);
        EXPECT_EQ(list->size(), 4u);
    }
    EXPECT_EQ(box.entered, (std::vector<std::string>{"Gate", "Gate"}));
    EXPECT_EQ(lr.entered, (std::vector<std::string>{"Gate", "Gate"}));
    EXPECT_TRUE(gate.collisions.empty());
    EXPECT_TRUE(box.collisions.empty());
}

// Solid covers x from 0 to 1 and Wall from -1 to 0: they share only the edge at x = 0, and that
// already counts as a collision. Waiting overlaps both but, being a trigger, gives enter callbacks
// instead.
TEST_F(Contacts, TriggerBodyNeverProducesCollisionContacts) {
    Recorder& waiting = Body("Waiting", {0, 0}, true);  // a car not yet released
    Recorder& solid = Body("Solid", {0.5f, 0});
    Recorder& wall = Fixed("Wall", {-0.5f, 0}, false);
    Recorder& gate = Fixed("Gate", {0, 0.5f}, true);
    Step(5);
    // A small move that keeps the overlaps, so the next steps must add no entries.
    MoveTo(waiting, {0.1f, 0.1f});
    Step(5);
    EXPECT_TRUE(waiting.collisions.empty());
    EXPECT_EQ(wall.collidedWith, (std::vector<std::string>{"Solid"}));
    EXPECT_EQ(solid.collidedWith, (std::vector<std::string>{"Wall"}));
    std::sort(waiting.entered.begin(), waiting.entered.end());
    EXPECT_EQ(waiting.entered, (std::vector<std::string>{"Gate", "Solid", "Wall"}));
    // Wall overlaps the gate too, but neither of them has a body, so that pair is not reported.
    EXPECT_EQ(gate.entered.size(), 2u);  // Waiting and Solid
}

TEST_F(Contacts, ColliderSwitchedFromTriggerToSolidStartsColliding) {
    Recorder& entering = Body("Entering", {0, 0}, true);
    Recorder& other = Body("Other", {0.6f, 0});
    Step(3);
    ASSERT_TRUE(entering.collisions.empty());
    ASSERT_EQ(other.entered, (std::vector<std::string>{"Entering"}));

    // Nothing moves: the boxes already overlap by 0.4, so the switch alone has to end the trigger
    // contact and begin a solid one in the next step.
    entering.gameObject().GetComponent<Collider2D>()->SetIsTrigger(false);
    Step();
    EXPECT_EQ(entering.collidedWith, (std::vector<std::string>{"Other"}));
    EXPECT_EQ(other.collidedWith, (std::vector<std::string>{"Entering"}));
    EXPECT_EQ(other.exited, (std::vector<std::string>{"Entering"}));  // the trigger contact ended
    Step(5);
    EXPECT_EQ(entering.collisions.size(), 1u);  // still touching: no new enter

    entering.gameObject().GetComponent<Collider2D>()->SetIsTrigger(true);
    Step();
    EXPECT_EQ(entering.collisions.size(), 1u);
    EXPECT_EQ(other.entered.size(), 2u);
}

// Either half fails if the scale is ignored. At scale 0.5 an unscaled gate would span 0 to 2 and
// reach the car at 0; later a gate left at half size would span 1.5 to 2.5 and miss the car, which
// ends at 1.15.
TEST_F(Contacts, ParentScaleShrinksColliders) {
    GameObject& root = GameObject::Create("Race");
    root.transform().SetLocalScale(0.5f);
    GameObject& gate = GameObject::Create("Gate", &root);
    gate.transform().SetLocalPosition({2, 0});  // world x = 1
    gate.AddComponent<BoxCollider2D>(Vec2{2, 2}).SetIsTrigger(true);  // world half size 0.5
    auto& gateRec = gate.AddComponent<Recorder>();
    GameObject& car = GameObject::Create("Car", &root);
    car.AddComponent<Rigidbody2D>();
    car.AddComponent<BoxCollider2D>(Vec2{0.2f, 0.2f});
    car.transform().SetLocalPosition({0, 0});  // world 0: 0.45 short of the gate
    Step(3);
    EXPECT_TRUE(gateRec.entered.empty());
    root.transform().SetLocalScale(1.0f);  // now the gate spans 1..3 and the car still sits at 0
    car.transform().SetLocalPosition({1.05f, 0});
    Step();
    EXPECT_EQ(gateRec.entered, (std::vector<std::string>{"Car"}));
}

TEST_F(Contacts, NoStepWhileTimeIsStoppedAndFixedStepsAtHighFrameRates) {
    Recorder& gate = Fixed("Gate", {0, 0}, true);
    Recorder& car = Body("Car", {5, 0});
    Step();
    const auto before = physics.StepCount();
    engine::Time::SetTimeScale(0.0f);
    // Moved while time stands still, the overlap goes unnoticed until the first step after time
    // runs again.
    MoveTo(car, {0, 0});
    Step(10);
    EXPECT_EQ(physics.StepCount(), before);
    EXPECT_TRUE(gate.entered.empty());
    engine::Time::SetTimeScale(1.0f);
    Step();
    EXPECT_EQ(gate.entered.size(), 1u);

    // Physics steps are 1/60 s long here, so 20 frames of 1/120 s hold 10 of them.
    const auto at = physics.StepCount();
    Step(20, 1.0f / 120.0f);  // 120 Hz screen: one step every other frame
    EXPECT_EQ(physics.StepCount() - at, 10);
}

TEST_F(Contacts, DestroyingAndCreatingInCallbacksIsSafe) {
    Recorder& a = Body("A", {-2, 0});
    Recorder& b = Body("B", {2, 0});
    a.destroySelfOnCollision = true;
    b.destroySelfOnCollision = true;
    Step();
    MoveTo(a, {-0.4f, 0});
    MoveTo(b, {0.4f, 0});
    Step();  // both hear of the contact, then both go at the end of the frame
    EXPECT_EQ(world.Find("A"), nullptr);
    EXPECT_EQ(world.Find("B"), nullptr);
    // The objects have already left the world; their bodies must be gone from physics as well.
    Step(2);
    EXPECT_EQ(physics.BodyCount(), 0u);
}

// Switching an object on or off acts like arriving or leaving: the car stays on one spot
// throughout, yet the gate hears an enter and later an exit.
TEST_F(Contacts, InactiveObjectsTakePartInNothing) {
    Recorder& gate = Fixed("Gate", {0, 0}, true);
    Recorder& car = Body("Car", {0, 0});
    car.gameObject().SetActive(false);
    Step(3);
    EXPECT_TRUE(gate.entered.empty());
    car.gameObject().SetActive(true);
    Step();
    EXPECT_EQ(gate.entered, (std::vector<std::string>{"Car"}));
    car.gameObject().SetActive(false);
    Step();
    EXPECT_EQ(gate.exited, (std::vector<std::string>{"Car"}));
}

// A reader of whole steps: once delivery is over, the step's list holds what
// each object was told, in delivery order, and the next step starts it anew.
TEST_F(Contacts, AfterEachStepItsContactsAreListedInDeliveryOrder) {
    Recorder& gate = Fixed("Gate", {0, 0}, true);
    Recorder& a = Body("A", {-2, 3});
    Recorder& b = Body("B", {2, 3});
    std::vector<std::string> read;
    std::size_t toldBeforeRead = 0;
    engine::Subscription stepped = physics.OnStepped().Subscribe([&] {
        // Counted before the list is read, so it shows what the objects had been told by that
        // moment.
        toldBeforeRead = a.collisions.size() + gate.entered.size();
        for (const engine::StepContact& c : physics.StepContacts()) {
            const bool collision = c.kind == engine::StepContact::Kind::CollisionEnter;
            read.push_back(std::string(collision ? "hit " : "enter ") + c.a.Get()->gameObject().Name() + "/" +
                           c.b.Get()->gameObject().Name());
            if (collision) {
                EXPECT_EQ(c.forA.collider, c.b.Get());
                EXPECT_EQ(c.forB.collider, c.a.Get());
                // The order within the pair is open, so forA may be the view of B; either view has
                // the same number of points.
                EXPECT_EQ(c.forA.ContactCount(), a.collisions.back().ContactCount());
            }
        }
    });
    Step();  // apart and away from the gate: nothing
    EXPECT_TRUE(read.empty());
    MoveTo(a, {-0.3f, 0});  // touching each other and inside the gate in one step
    MoveTo(b, {0.3f, 0});
    Step();
    // One collision and two gate entries: a collision is listed once with both views, not once for
    // each object.
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(toldBeforeRead, 1u + 2u) << "read once every callback of the step has run";
    EXPECT_EQ(std::count(read.begin(), read.end(), "hit A/B") + std::count(read.begin(), read.end(), "hit B/A"), 1);
    EXPECT_EQ(physics.StepContacts().size(), 3u);
    Step();  // still touching: no new contacts
    EXPECT_TRUE(physics.StepContacts().empty());
}

}  // namespace
