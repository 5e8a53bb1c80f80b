/*
 * Checks the rule that one object at a time holds the instance slot of a type. Components claim it
 * in Awake and release it in OnDestroy, and a component that comes too late has its own object
 * destroyed. A plain struct goes through the same claim and release by hand. The slot is shared by
 * all tests using the type, so they leave it free at the end.
 */
#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/core/SingleInstance.h"
#include "tests/support/WorldFixture.h"

namespace {

class Solo : public engine::Component, public game::SingleInstance<Solo> {
public:
    void Awake() override {
        // A refused claim must return at once, since this component's object is already being
        // removed.
        if (!ClaimOrDestroy(*this)) return;
        ++setUps;
    }
    // A duplicate may come through here too; Release by a non-holder leaves the slot alone.
    void OnDestroy() override { Release(*this); }
    static inline int setUps = 0;
};

class SingleInstanceTest : public testsupport::WorldTest {};

TEST_F(SingleInstanceTest, TheFirstLiveOneStaysAndASecondRemovesItsOwnObject) {
    // The counter is static and would keep its value from an earlier test.
    Solo::setUps = 0;
    Solo& first = engine::GameObject::Create("First").AddComponent<Solo>();
    engine::GameObject::Create("Second").AddComponent<Solo>();  // may be gone at once: no reference kept
    Step();
    EXPECT_EQ(Solo::Instance(), &first);
    EXPECT_EQ(Solo::setUps, 1) << "the duplicate stops before setting up";
    EXPECT_EQ(world.Find("Second"), nullptr);
    EXPECT_NE(world.Find("First"), nullptr);
}

TEST_F(SingleInstanceTest, DestroyingTheInstanceClearsItAndFreesTheSlot) {
    Solo& first = engine::GameObject::Create("First").AddComponent<Solo>();
    engine::GameObject::Destroy(first.gameObject());
    // Checked without a Step in between: the slot is free as soon as Destroy returns.
    EXPECT_EQ(Solo::Instance(), nullptr);
    Solo& next = engine::GameObject::Create("Next").AddComponent<Solo>();
    EXPECT_EQ(Solo::Instance(), &next);
    engine::GameObject::Destroy(next.gameObject());
}

// Not a component (a test fake of an interface): claimed and released by hand.
struct Plain {};

TEST(SingleInstancePlain, ClaimFailsWhileAnotherHoldsItAndReleaseIsOnlyTheHolders) {
    Plain a;
    Plain b;
    ASSERT_TRUE(game::SingleInstance<Plain>::Claim(a));
    EXPECT_FALSE(game::SingleInstance<Plain>::Claim(b));
    game::SingleInstance<Plain>::Release(b);
    EXPECT_EQ(game::SingleInstance<Plain>::Instance(), &a) << "only the holder clears it";
    game::SingleInstance<Plain>::Release(a);
    EXPECT_TRUE(game::SingleInstance<Plain>::Claim(b));
    // The slot would otherwise go on pointing to a local variable after the test ends.
    game::SingleInstance<Plain>::Release(b);
}

}  // namespace
