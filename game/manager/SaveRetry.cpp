/*
 * Polls the save state without blocking: a running write is left alone, then a failure shows the
 * notice and schedules attempts, and a success resets the schedule.
 */
#include "game/manager/SaveRetry.h"

#include <algorithm>
#include <chrono>

#include "game/persistence/DataManager.h"
#include "game/ui/SaveProblemNotice.h"

namespace game {

void SaveRetry::Update(double now) {
    if (inFlight.valid() && inFlight.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    inFlight = {};
    const bool failing = DataManager::SaveFailing();
    SaveProblemNotice::SetShown(failing);
    if (!failing) {
        delay = FirstDelaySeconds;
        nextAttempt = -1.0;
        return;
    }
    if (nextAttempt < 0.0) {
        nextAttempt = now + delay;
        return;
    }
    if (now < nextAttempt) return;
    inFlight = DataManager::SaveDataAsync();
    // Waits run 1, 2, 4, 8, 16, then 30 seconds.
    delay = std::min(delay * 2.0, MaxDelaySeconds);
    nextAttempt = now + delay;
}

}  // namespace game
