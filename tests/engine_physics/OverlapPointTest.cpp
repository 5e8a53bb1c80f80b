/*
 * Asks the physics world which colliders lie under a point and compares the names of their
 * objects, order included. The queries run straight after objects are created, moved, switched off
 * or destroyed, mostly without a simulation step, so they must reflect the scene as it is at the
 * call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "tests/support/WorldFixture.h"

namespace {

using engine::BoxCollider2D;
using engine::Collider2D;
using engine::GameObject;
using engine::Vec2;

class OverlapPoint : public testsupport::WorldTest {
protected:
    // Added with the fixture, so the system is in the world before a test body creates its first
    // collider.
    engine::PhysicsSystem& physics = world.AddSystem<engine::PhysicsSystem>();

    std::vector<std::string> NamesAt(Vec2 p) {
        std::vector<std::string> names;
        for (Collider2D* c : engine::Physics2D::OverlapPointAll(p)) names.push_back(c->gameObject().Name());
        return names;
    }
};

TEST_F(OverlapPoint, FindsSolidAndTriggerCollidersInCreationOrder) {
    GameObject& car = GameObject::Create("Car");
    car.AddComponent<engine::Rigidbody2D>();
    car.AddComponent<BoxCollider2D>(Vec2{2, 1});
    GameObject& tap = GameObject::Create("Tap", &car);  // a tap area on a child, as cars have
    tap.AddComponent<BoxCollider2D>(Vec2{3, 3}).SetIsTrigger(true);
    GameObject& gate = GameObject::Create("Gate");
    gate.transform().SetPosition({1, 0});
    gate.AddComponent<BoxCollider2D>(Vec2{1, 1}).SetIsTrigger(true);
    GameObject& wedge = GameObject::Create("Wedge");
    // Turned by 45 degrees about (-1, 0), the corners land near (-1, 0), (-0.29, 0.71) and (-1.71,
    // 0.71), so the wedge opens upwards. Unturned, it would hold (-0.5, 0.05) and miss (-1.2,
    // 0.6), the reverse of what the last two cases expect.
    wedge.transform().SetPosition({-1, 0});
    wedge.transform().SetRotation(45);
    wedge.AddComponent<engine::PolygonCollider2D>(std::vector<Vec2>{{0, 0}, {1, 0}, {0, 1}});

    struct Case {
        Vec2 point;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {{0, 0}, {"Car", "Tap"}},
        {{0.8f, 0.1f}, {"Car", "Tap", "Gate"}},
        {{1.4f, 0.4f}, {"Tap", "Gate"}},
        {{0, 1.2f}, {"Tap"}},
        {{5, 5}, {}},
        {{-1.2f, 0.6f}, {"Tap", "Wedge"}},     // inside the turned triangle
        {{-0.5f, 0.05f}, {"Car", "Tap"}},   // outside it once turned
    };
    for (const auto& c : cases) EXPECT_EQ(NamesAt(c.point), c.expected) << c.point.x << "," << c.point.y;
}

TEST_F(OverlapPoint, FollowsTransformsWithoutAStepAndSkipsWhatIsGone) {
    GameObject& a = GameObject::Create("A");
    a.AddComponent<engine::Rigidbody2D>();
    a.AddComponent<BoxCollider2D>();
    GameObject& b = GameObject::Create("B");
    b.AddComponent<BoxCollider2D>();
    EXPECT_EQ(NamesAt({0, 0}), (std::vector<std::string>{"A", "B"}));

    a.transform().SetPosition({3, 0});
    // At a tenth of its size B no longer reaches x = 0.2, and A has moved off to x = 3, so the
    // query at (0.2, 0) finds neither.
    b.transform().SetLocalScale(0.1f);
    EXPECT_EQ(NamesAt({3, 0}), (std::vector<std::string>{"A"}));
    EXPECT_EQ(NamesAt({0.2f, 0}), (std::vector<std::string>{}));

    b.SetActive(false);
    EXPECT_TRUE(NamesAt({0, 0}).empty());
    GameObject::Destroy(a);
    EXPECT_TRUE(NamesAt({3, 0}).empty());
    // Switching B on again must bring its collider back at the same place, both for the world
    // query and for the collider asked directly.
    b.SetActive(true);
    EXPECT_EQ(NamesAt({0, 0}), (std::vector<std::string>{"B"}));
    EXPECT_TRUE(b.GetComponent<Collider2D>()->OverlapPoint({0, 0}));
}

// Three ways to have no area: corners on one line, a scale of zero in y, and a polygon without
// points. The points (0, 0) and (0.5, 0) lie on Flat's line, so merely touching such a line must
// not count as a hit. The steps let the simulation run with these shapes present before the
// queries.
TEST_F(OverlapPoint, DegenerateShapesTouchNothing) {
    GameObject& flat = GameObject::Create("Flat");
    flat.AddComponent<engine::PolygonCollider2D>(std::vector<Vec2>{{0, 0}, {1, 0}, {2, 0}});
    GameObject& squashed = GameObject::Create("Squashed");
    squashed.transform().SetLocalScale(Vec2{1, 0});
    squashed.AddComponent<BoxCollider2D>();
    GameObject& empty = GameObject::Create("Empty");
    empty.AddComponent<engine::PolygonCollider2D>();
    Step(2);
    EXPECT_TRUE(NamesAt({0.5f, 0}).empty());
    EXPECT_TRUE(NamesAt({0, 0}).empty());
    EXPECT_TRUE(NamesAt({1, 1}).empty());  // Box2D would have made a unit box of a bad shape
}

}  // namespace
