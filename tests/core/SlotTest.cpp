/*
 * Exercises the one static slot behind ServiceSlot with both kinds of content: an object it owns,
 * made on demand or handed over as a unique_ptr, and one it merely points to. Service::alive tells
 * the two apart, since it drops only when an object is really destroyed.
 */
#include <gtest/gtest.h>

#include <memory>

#include "game/core/Slot.h"

namespace {

// Counts the live ones, so a test sees when the slot drops what it owned.
struct Service {
    explicit Service(int n) : number(n) { ++alive; }
    ~Service() { --alive; }
    int number;
    static inline int alive = 0;
};

using ServiceSlot = game::Slot<Service>;

class SlotTest : public testing::Test {
protected:
    // The slot is static and outlives each test; an object left in it would break the next test's
    // expectation of an empty slot.
    void TearDown() override { ServiceSlot::Reset(); }
};

TEST_F(SlotTest, GetOrMakeMakesOnceAndASetObjectComesFirst) {
    int made = 0;
    auto make = [&made] { return std::make_unique<Service>(++made); };
    EXPECT_EQ(ServiceSlot::Get(), nullptr);
    EXPECT_EQ(ServiceSlot::GetOrMake(make).number, 1);
    EXPECT_EQ(ServiceSlot::GetOrMake(make).number, 1);
    EXPECT_EQ(made, 1);

    Service fake(99);
    ServiceSlot::Set(fake);  // the made one is dropped
    // The one left alive is fake itself, which belongs to the test.
    EXPECT_EQ(Service::alive, 1);
    EXPECT_EQ(ServiceSlot::GetOrMake(make).number, 99);
    ServiceSlot::Reset();
    EXPECT_EQ(ServiceSlot::GetOrMake(make).number, 2) << "made afresh after a reset";
}

TEST_F(SlotTest, ResetNamingAnotherObjectLeavesTheSlotAlone) {
    Service held(1);
    Service other(2);
    ServiceSlot::Set(held);
    // Reset with an argument empties the slot only if that very object is in it.
    ServiceSlot::Reset(other);
    EXPECT_EQ(ServiceSlot::Get(), &held);
    ServiceSlot::Reset(held);
    EXPECT_EQ(ServiceSlot::Get(), nullptr);
}

TEST_F(SlotTest, AnOwnedObjectLivesUntilReplacedOrReset) {
    ServiceSlot::Set(std::make_unique<Service>(1));
    EXPECT_EQ(Service::alive, 1);
    ServiceSlot::Set(std::make_unique<Service>(2));
    EXPECT_EQ(Service::alive, 1);
    EXPECT_EQ(ServiceSlot::Get()->number, 2);
    ServiceSlot::Reset();
    EXPECT_EQ(Service::alive, 0);
}

}  // namespace
