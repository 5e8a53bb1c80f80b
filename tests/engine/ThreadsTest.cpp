/*
 * Checks the threading helpers: a queue that brings actions from other threads to the main one,
 * the World that drains it each frame, a worker that runs jobs one after another, and a pool that
 * runs them side by side. Most checks count or record what ran and compare it after a drain, a
 * frame or WaitIdle, the points at which the results may be read.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <memory>
#include <thread>
#include <vector>

#include "engine/core/Threads.h"
#include "engine/core/World.h"

namespace {

// Actions posted from several threads all run on the draining thread, and each
// producer's actions keep their order.
TEST(MainThreadQueueThreads, ManyProducersKeepPerThreadOrder) {
    engine::MainThreadQueue queue;
    constexpr int kThreads = 6;
    constexpr int kEach = 2000;
    // Needs no lock: it is touched only by the actions, which run inside Drain on this thread, and
    // by the checks after them.
    std::map<int, std::vector<int>> seen;
    const auto mainId = std::this_thread::get_id();
    std::atomic<bool> wrongThread{false};
    std::vector<std::thread> producers;
    for (int t = 0; t < kThreads; ++t) {
        producers.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) {
                queue.Post([&, t, i] {
                    if (std::this_thread::get_id() != mainId) wrongThread = true;
                    seen[t].push_back(i);
                });
            }
        });
    }
    // Drains while the producers are still posting, so both sides overlap. Drain returns how many
    // actions it ran, and the loop ends at 6 * 2000 = 12000.
    std::size_t ran = 0;
    while (ran < static_cast<std::size_t>(kThreads * kEach)) ran += queue.Drain();
    for (auto& p : producers) p.join();
    EXPECT_FALSE(wrongThread);
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[t].size(), static_cast<std::size_t>(kEach));
        for (int i = 0; i < kEach; ++i) ASSERT_EQ(seen[t][static_cast<std::size_t>(i)], i);
    }
}

TEST(MainThreadQueueThreads, ActionPostedWhileDrainingRunsNextTime) {
    engine::MainThreadQueue queue;
    int second = 0;
    queue.Post([&] { queue.Post([&] { ++second; }); });
    // The count is 1, not 2: a drain runs what was queued when it began and leaves newer actions
    // for the next call.
    EXPECT_EQ(queue.Drain(), 1u);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(queue.Drain(), 1u);
    EXPECT_EQ(second, 1);
}

TEST(MainThreadQueueThreads, WorldDrainsAtFrameStart) {
    engine::World world;
    std::atomic<int> ran{0};
    std::thread t([&] { world.MainThread().Post([&] { ++ran; }); });
    // Joining first makes sure the action is queued before the frame starts.
    t.join();
    world.Step(0.016f);
    EXPECT_EQ(ran, 1);
}

TEST(MainThreadQueueThreads, WorldRunsActionsPostedByActionsInTheSameFrame) {
    engine::World world;
    int order = 0, first = 0, second = 0;
    world.MainThread().Post([&] {
        first = ++order;
        // Reaches the same queue through the static accessor. Unlike a single Drain, a frame goes
        // on until the queue is empty, so this action runs within the same Step.
        engine::World::MainThreadActions().Post([&] { second = ++order; });
    });
    world.Step(0.016f);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    EXPECT_EQ(world.MainThread().Pending(), 0u);
}

TEST(MainThreadQueueThreads, TheLastWorldDropsWhatItsRunLeftQueued) {
    int ran = 0;
    {
        engine::World world;
        {
            engine::World inner;  // an inner world going leaves the queue alone
        }
        EXPECT_EQ(engine::World::MainThreadActions().Pending(), 0u);
        world.MainThread().Post([&] { ++ran; });
        // Declared last, so it is destroyed first. The queue is shared by all worlds and must be
        // emptied by the time the outer one, the last alive, is gone.
        engine::World other;
    }
    EXPECT_EQ(engine::World::MainThreadActions().Pending(), 0u);
    engine::World next;
    next.Step(0.016f);
    EXPECT_EQ(ran, 0);
}

TEST(MainThreadQueueThreads, ClearingMayPostFromADroppedActionsCaptures) {
    engine::MainThreadQueue queue;
    struct PostsWhenGone {
        engine::MainThreadQueue* queue = nullptr;
        ~PostsWhenGone() {
            // Runs when the last copy of the captured pointer goes, here in the middle of Clear.
            // If Clear held the queue's lock while destroying actions, this Post would wait for it
            // forever.
            if (queue != nullptr) queue->Post([] {});
        }
    };
    auto posts = std::make_shared<PostsWhenGone>();
    posts->queue = &queue;
    queue.Post([posts] {});
    // Leaves the queued action as the only owner, so dropping it runs the destructor.
    posts.reset();
    queue.Clear();  // must not deadlock
    // The one left is the action posted by the destructor, which Clear must not lose.
    EXPECT_EQ(queue.Pending(), 1u);
}

TEST(SerialWorkerThreads, JobsRunOneAtATimeInOrder) {
    engine::SerialWorker worker;
    std::vector<int> order;
    std::atomic<int> inside{0};
    std::atomic<bool> overlapped{false};
    for (int i = 0; i < 200; ++i) {
        worker.Run([&, i] {
            if (++inside > 1) overlapped = true;
            // The vector has no lock of its own and relies on the jobs never overlapping; the
            // counter around it checks just that.
            order.push_back(i);
            --inside;
        });
    }
    worker.WaitIdle();
    EXPECT_FALSE(overlapped);
    ASSERT_EQ(order.size(), 200u);
    for (int i = 0; i < 200; ++i) EXPECT_EQ(order[static_cast<std::size_t>(i)], i);
}

TEST(TaskPoolThreads, RunsEveryJobAndSurvivesAThrowingOne) {
    std::atomic<int> done{0};
    {
        engine::TaskPool pool(4);
        // An exception that left a thread's function would end the whole process, so the pool has
        // to catch it and keep its threads working.
        pool.Run([] { throw std::runtime_error("job failed"); });
        for (int i = 0; i < 1000; ++i) pool.Run([&] { ++done; });
        pool.WaitIdle();
        EXPECT_EQ(done, 1000);
        // No WaitIdle follows, so the total of 1000 + 100 below depends on the destructor running
        // what is still queued.
        for (int i = 0; i < 100; ++i) pool.Run([&] { ++done; });
    }  // the destructor finishes queued jobs
    EXPECT_EQ(done, 1100);
}

TEST(SerialWorkerThreads, WaitIdleReturnsOnlyOnceTheJobsCapturesAreGone) {
    // Work that reports its end from a destructor (a completion guard) must have reported by then.
    struct Guard {
        std::atomic<int>* destroyed;
        ~Guard() { destroyed->fetch_add(1); }
    };
    engine::SerialWorker worker;
    std::atomic<int> destroyed{0};
    for (int i = 0; i < 50; ++i) {
        // The job holds the only reference to its guard, so the counter rises when the job is
        // destroyed, not when it runs. Waiting after each job would expose a worker that reports
        // idle between those two moments.
        worker.Run([guard = std::make_shared<Guard>(&destroyed)] {});
        worker.WaitIdle();
        EXPECT_EQ(destroyed.load(), i + 1);
    }
}

}  // namespace
