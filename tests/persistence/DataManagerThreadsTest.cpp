/*
 * Pins down how DataManager's saves behave when a background worker and the test thread overlap. A
 * hook that runs just before the disk write parks the worker at a known point, two flags under one
 * mutex carry the handshake, and the test changes state in that window. Each test waits for its
 * save handles before reading the file back, because the disk is settled only then.
 */
#include <gtest/gtest.h>

#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>

#include "game/persistence/DataManager.h"
#include "PersistenceFixture.h"

namespace {

using game::DataManager;

class DataManagerThreads : public testing_persistence::PersistenceTest {
protected:
    // Holds the save worker just before it touches the disk until Release().
    void HoldWrites() {
        // wait() gives up gateMutex_ while parked, so AwaitWriter() and Release() can take it.
        // Both flags stay set once raised, so a signal sent before the other side waits is not
        // lost.
        DataManager::SetBeforeWriteHookForTests([this] {
            std::unique_lock lock(gateMutex_);
            arrived_ = true;
            gate_.notify_all();
            gate_.wait(lock, [this] { return released_; });
        });
    }
    void AwaitWriter() {
        std::unique_lock lock(gateMutex_);
        gate_.wait(lock, [this] { return arrived_; });
    }
    void Release() {
        std::lock_guard lock(gateMutex_);
        released_ = true;
        gate_.notify_all();
    }

    std::mutex gateMutex_;
    std::condition_variable gate_;
    bool arrived_ = false;
    bool released_ = false;
};

TEST_F(DataManagerThreads, ChangesMadeWhileABackgroundSaveWritesStayDirty) {
    DataManager::SetCoins(10);
    HoldWrites();
    auto save = DataManager::SaveDataAsync();
    AwaitWriter();                // the bytes (coins 10) are built, the worker is about to write
    DataManager::SetCoins(20);    // a change during the write
    Release();
    save.wait();
    EXPECT_TRUE(DataManager::HasUnsavedChanges());
    EXPECT_EQ(DataManager::ReadDataFile(false).State->Coins, 10);

    // The hook captures this, so it must be gone before the fixture is destroyed.
    DataManager::SetBeforeWriteHookForTests(nullptr);
    DataManager::SaveData();
    EXPECT_FALSE(DataManager::HasUnsavedChanges());
    EXPECT_EQ(DataManager::ReadDataFile(false).State->Coins, 20);
}

TEST_F(DataManagerThreads, ABackgroundSaveWithoutLaterChangesCleansTheStore) {
    DataManager::SetCoins(10);
    DataManager::SaveDataAsync().wait();
    EXPECT_FALSE(DataManager::HasUnsavedChanges());
    EXPECT_EQ(DataManager::ReadDataFile(false).State->Coins, 10);
    // Nothing to save: the handle is ready at once and nothing is written.
    std::filesystem::remove(Main());
    // A zero timeout only polls: ready means the save had nothing left to do.
    EXPECT_EQ(DataManager::SaveDataAsync().wait_for(std::chrono::seconds(0)), std::future_status::ready);
    DataManager::WaitForSaves();
    EXPECT_FALSE(std::filesystem::exists(Main()));
}

TEST_F(DataManagerThreads, AnOlderQueuedSaveNeverOverwritesANewerOne) {
    // A queued background save (coins 2) and a later synchronous save (coins 3)
    // compete for the disk once the save in progress (coins 1) finishes; in
    // either order the newer state must end up on disk.
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        {
            // The flags are still true from the round before; left so, AwaitWriter() would return
            // before this round's worker had arrived.
            std::lock_guard lock(gateMutex_);
            arrived_ = released_ = false;
        }
        // Only the first write parks at the gate; later ones pass it.
        bool first = true;
        DataManager::SetBeforeWriteHookForTests([&] {
            if (!first) return;
            first = false;
            std::unique_lock lock(gateMutex_);
            arrived_ = true;
            gate_.notify_all();
            gate_.wait(lock, [this] { return released_; });
        });
        DataManager::SetCoins(1);
        auto inProgress = DataManager::SaveDataAsync();
        AwaitWriter();
        DataManager::SetCoins(2);
        auto queued = DataManager::SaveDataAsync();
        DataManager::SetCoins(3);
        // SaveData() below blocks this thread until the held write ends, so another thread has to
        // open the gate. The short sleep gives SaveData() time to start waiting.
        std::thread releaser([this] {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            Release();
        });
        DataManager::SaveData();  // waits for the save in progress
        releaser.join();
        queued.wait();
        inProgress.wait();
        EXPECT_EQ(DataManager::ReadDataFile(false).State->Coins, 3);
        EXPECT_FALSE(DataManager::HasUnsavedChanges());
        // The hook refers to the local variable first, so it is removed before that leaves scope.
        DataManager::SetBeforeWriteHookForTests(nullptr);
    }
}

TEST_F(DataManagerThreads, SavesRacingFromTheWorkerAndTheMainThread) {
    std::vector<std::shared_future<void>> pending;
    for (int i = 1; i <= 300; ++i) {
        DataManager::SetCoins(i);
        // Forty ids, t0 to t39, are reused, so scores are overwritten as well as added: round 300
        // writes t20 again.
        std::string id = "t";
        id += std::to_string(i % 40);
        DataManager::SetTrackScore(id, i);
        // Odd rounds save on this thread and even ones in the background, so the last save, round
        // 300, is a background one.
        if (i % 2 == 0) {
            pending.push_back(DataManager::SaveDataAsync());
        } else {
            DataManager::SaveData();
        }
    }
    for (auto& f : pending) f.wait();
    EXPECT_FALSE(Logged("Data could not be saved: "));
    EXPECT_FALSE(DataManager::HasUnsavedChanges());
    EXPECT_FALSE(std::filesystem::exists(Temp()));
    const auto main = DataManager::ReadDataFile(false);
    ASSERT_EQ(main.Status, DataManager::DataFileStatus::Valid);
    EXPECT_EQ(main.State->Coins, 300);
    EXPECT_EQ(*main.State, DataManager::State());
    const auto backup = DataManager::ReadDataFile(true);
    ASSERT_EQ(backup.Status, DataManager::DataFileStatus::Valid);
    // The backup holds an earlier save, so its coins must be below the final 300.
    EXPECT_LT(*backup.State->Coins, 300);
}

}  // namespace
