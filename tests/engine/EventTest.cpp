/*
 * Checks the rules of engine::Event when its listeners change it: adding, removing or destroying
 * during a raise, and subscriptions that outlive it. The tests raise an event and compare the
 * recorded calls with the expected order or count. They also cover the sink, the side given to
 * listeners, which can add and remove but not raise.
 */
#include <gtest/gtest.h>

#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/Event.h"

namespace {

using engine::Event;

TEST(EventTest, RaisesEveryListenerInOrder) {
    Event<int> e;
    std::vector<int> got;
    EXPECT_FALSE(e.HasListeners());
    e.Add([&](int v) { got.push_back(v); });
    e.Add([&](int v) { got.push_back(v * 10); });
    EXPECT_TRUE(e.HasListeners());
    e.Raise(2);
    EXPECT_EQ(got, (std::vector<int>{2, 20}));
}

// Removing listeners during a raise neither skips nor repeats any other one.
TEST(EventTest, RemovalDuringRaise) {
    struct Case {
        int remover;  // index of the listener that removes
        int removed;  // index it removes
        std::vector<int> expected;
    };
    // In the third case listener 1 removes 2 before its turn, which gives 0, 1, 3. In the others
    // the removed listener has already been called, so all four appear.
    const std::vector<Case> cases = {
        {0, 0, {0, 1, 2, 3}},  // removes itself
        {1, 0, {0, 1, 2, 3}},  // removes one already called
        {1, 2, {0, 1, 3}},     // removes one not yet called
        {3, 1, {0, 1, 2, 3}},  // last removes an earlier one
    };
    for (const auto& c : cases) {
        Event<> e;
        std::vector<int> order;
        std::vector<Event<>::Id> ids(4);
        for (int i = 0; i < 4; ++i) {
            // The index is captured by value and the ids by reference, because the ids are
            // complete only after the loop. Nothing is raised before then.
            ids[static_cast<std::size_t>(i)] = e.Add([&, i] {
                order.push_back(i);
                if (i == c.remover) e.Remove(ids[static_cast<std::size_t>(c.removed)]);
            });
        }
        e.Raise();
        EXPECT_EQ(order, c.expected) << "remover " << c.remover << " removed " << c.removed;
        order.clear();
        e.Raise();
        // One of four listeners is gone in every case. Where the remover is still there, it
        // removes the same id a second time, which must change nothing.
        EXPECT_EQ(order.size(), 3u);
    }
}

TEST(EventTest, ListenerAddedDuringRaiseWaitsForNextRaise) {
    Event<> e;
    int late = 0;
    bool added = false;
    e.Add([&] {
        // Limits the test to one added listener, however often the event is raised.
        if (!added) {
            added = true;
            e.Add([&] { ++late; });
        }
    });
    e.Raise();
    EXPECT_EQ(late, 0);
    e.Raise();
    EXPECT_EQ(late, 1);
}

TEST(EventTest, SubscriptionTokenUnsubscribesAndOutlivesEvent) {
    int calls = 0;
    engine::Subscription token;
    {
        Event<> e;
        token = e.Subscribe([&] { ++calls; });
        e.Raise();
        {
            engine::Subscription scoped = e.Subscribe([&] { ++calls; });
            e.Raise();
        }
        e.Raise();
        token.Reset();
        EXPECT_FALSE(e.HasListeners());
        // Leaves the token holding a live subscription when the event is destroyed, which is the
        // case tested below.
        token = e.Subscribe([&] { ++calls; });
    }
    EXPECT_FALSE(token.Active());
    token.Reset();  // the event is gone: nothing happens
    // The first raise makes one call, the second two because the scoped subscription is live, and
    // the third one again: 1 + 2 + 1 = 4. The last subscription is never raised.
    EXPECT_EQ(calls, 4);
}

TEST(EventTest, ListenerMayDestroyTheEventOwner) {
    auto owner = std::make_unique<Event<>>();
    int after = 0;
    // Destroys the event while its own Raise is still running, so Raise must not touch members of
    // the event afterwards. Whether the second listener still runs is left open; nothing checks
    // its counter.
    owner->Add([&] { owner.reset(); });
    owner->Add([&] { ++after; });
    owner->Raise();
    EXPECT_EQ(owner, nullptr);
}

// Listeners get the sink: they can subscribe but not raise.
template <typename T>
concept Raisable = requires(T& t) { t.Raise(); };
static_assert(Raisable<Event<>>);
static_assert(!Raisable<engine::EventSink<>>);

TEST(EventTest, ListenerCountFollowsAddsRemovesAndClears) {
    Event<int> e;
    engine::EventSink<int>& sink = e.Sink();
    EXPECT_FALSE(sink.HasListeners());
    const auto first = sink.Add([](int) {});
    // Declared before the Add because the listener needs its own id, which is known only once Add
    // has returned.
    engine::EventSink<int>::Id second = 0;
    second = sink.Add([&](int) { sink.Remove(second); });  // removes itself mid-raise
    sink.Add(nullptr);  // no handler: nobody listens
    e.Raise(1);
    // The second listener has removed itself and the null one never counted, so only the first
    // keeps this true.
    EXPECT_TRUE(sink.HasListeners());
    sink.Remove(first);
    sink.Remove(first);  // twice: still counted once
    EXPECT_FALSE(sink.HasListeners());
    sink.Add([](int) {});
    e.Clear();
    EXPECT_FALSE(sink.HasListeners());
}

TEST(EventTest, AnAbsentEventKeepsNoListener) {
    engine::EventSink<int>& absent = engine::EventSink<int>::Absent();
    int calls = 0;
    // An id of 0 is the answer when no listener was kept.
    EXPECT_EQ(absent.Add([&](int) { ++calls; }), 0u);
    EXPECT_FALSE(absent.HasListeners());
    EXPECT_FALSE(absent.Subscribe([&](int) { ++calls; }).Active() && absent.HasListeners());
    EXPECT_EQ(calls, 0);
}

}  // namespace
