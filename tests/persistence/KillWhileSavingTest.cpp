// A child process saves in a loop and is killed at random moments; after every
// kill the store must load the last or the previous state, never a damaged or
// fresh one. 200 kills here; scripts/soak sets LANELOOP_SOAK_SAVE_KILLS.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <random>
#include <thread>

#include "game/persistence/DataManager.h"
#include "PersistenceFixture.h"
#include "tests/support/SoakRuns.h"

namespace {

using game::DataManager;

class KillWhileSaving : public testing_persistence::PersistenceTest {};

// Child: continue from what is on disk, save coins+1, +2, ... and report each
// finished save through the pipe.
[[noreturn]] void SaveLoop(int reportFd) {
    DataManager::ResetForTests();
    if (!DataManager::IsValid()) ::_exit(3);
    std::int32_t coins = DataManager::Coins();
    for (;;) {
        ++coins;
        DataManager::SetCoins(coins);
        std::string id = "t";
        id += std::to_string(coins % 50);
        DataManager::AddTrack(id);  // vary the size of the file
        DataManager::SaveData();
        if (DataManager::HasUnsavedChanges()) ::_exit(4);
        if (::write(reportFd, &coins, sizeof coins) != sizeof coins) ::_exit(5);
    }
}

TEST_F(KillWhileSaving, EveryKillLeavesTheLastOrThePreviousState) {
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayMicros(0, 3000);

    DataManager::SetCoins(1000);  // start from a saved state
    DataManager::SaveData();
    DataManager::WaitForSaves();
    std::int32_t lastReported = 1000;

    const int kills = testsupport::SoakCount("LANELOOP_SOAK_SAVE_KILLS", 200);
    int inFlight = 0;  // kills after which the save under way had landed
    for (int round = 0; round < kills; ++round) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            SaveLoop(fds[1]);
        }
        ::close(fds[1]);

        // Let at least one save finish, then kill at a random moment.
        std::int32_t value = 0;
        ASSERT_EQ(::read(fds[0], &value, sizeof value), static_cast<ssize_t>(sizeof value)) << "round " << round;
        lastReported = value;
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "child stopped by itself, status " << status;
        while (::read(fds[0], &value, sizeof value) == static_cast<ssize_t>(sizeof value)) lastReported = value;
        ::close(fds[0]);

        // The save in flight may or may not have completed before the kill.
        DataManager::ResetForTests();
        ASSERT_TRUE(DataManager::IsValid()) << "round " << round;
        const std::int32_t loaded = DataManager::Coins();
        ASSERT_TRUE(loaded == lastReported || loaded == lastReported + 1)
            << "round " << round << ": loaded " << loaded << ", last finished save " << lastReported;
        if (loaded != lastReported) ++inFlight;
    }
    EXPECT_FALSE(Logged("Data corrupted: "));
    testsupport::SoakFigures("kill-while-saving", std::to_string(kills) + " kills, " + std::to_string(kills - inFlight) +
                                                      " loaded the last finished save, " + std::to_string(inFlight) +
                                                      " the save under way; seed " + std::to_string(seed));
}

}  // namespace
