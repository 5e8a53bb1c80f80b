/*
 * Writes a dirty store and waits for the caller's other work, both against one deadline fixed at
 * entry. Each pass of the loop deals with the store first, then polls stillBusy and drains
 * main-thread actions. A drained action may change the state again, so the next pass checks the
 * store anew.
 */
#include "game/manager/QuitSave.h"

#include <future>
#include <thread>

#include "game/core/Dev.h"
#include "game/persistence/DataManager.h"
#include "game/services/MainThread.h"

namespace game {

bool QuitSave::Flush(std::chrono::milliseconds budget, const std::function<bool()>& stillBusy) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + budget;
    constexpr auto RetryPause = std::chrono::milliseconds(200);
    constexpr auto Poll = std::chrono::milliseconds(10);
    // Setters can mark a Corrupted store dirty although it is never written, so such a store must
    // not hold up the quit.
    const bool storeSound = DataManager::CurrentStatus() == DataManager::Status::Active;
    for (;;) {
        if (storeSound && DataManager::HasUnsavedChanges()) {
            const std::shared_future<void> done = DataManager::SaveDataAsync();
            // Ready means only that the attempt ended; the flag read next tells whether the write
            // succeeded.
            if (done.wait_until(deadline) != std::future_status::ready) break;
            if (DataManager::HasUnsavedChanges()) {
                // The write failed (or the state changed meanwhile): again while the budget lasts.
                if (Clock::now() + RetryPause >= deadline) break;
                std::this_thread::sleep_for(RetryPause);
                continue;
            }
        }
        if (!stillBusy || !stillBusy() || Clock::now() >= deadline) break;
        MainThread::Drain();
        std::this_thread::sleep_for(Poll);
    }
    const bool saved = !storeSound || !DataManager::HasUnsavedChanges();
    if (!saved) Dev::LogError("Data could not be saved before quitting");
    return saved;
}

}  // namespace game
