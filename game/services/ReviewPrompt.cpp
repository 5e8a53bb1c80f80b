/*
 * Asks for a store review from the menu at most once per saved game data: TryAttempt checks the
 * saved state, and Attempt launches the client and records the attempt.
 */
#include "game/services/ReviewPrompt.h"

#include "engine/core/Component.h"
#include "game/core/Dev.h"
#include "game/persistence/DataManager.h"
#include "game/services/Analytics.h"
#include "game/services/Constants.h"
#include "game/services/Reviews.h"

namespace game {

bool ReviewPrompt::ShouldAttempt(bool reviewAttempted, std::int32_t totalGames, std::int32_t gamesInSession) {
    // With 20 games in total and 1 in this session it asks; with 19 in total, or none in this
    // session, it does not.
    return !reviewAttempted && totalGames >= Constants::GamesBeforeReview && gamesInSession > 0;
}

bool ReviewPrompt::TryAttempt(engine::Component& menu, std::int32_t gamesInSession) {
    if (!ShouldAttempt(DataManager::ReviewAttempted(), DataManager::TotalGames(), gamesInSession)) return false;
    Attempt(menu);
    return true;
}

void ReviewPrompt::Attempt(engine::Component& menu) {
    Dev::Log("Attempting to show Review popup");
    menu.StartRoutine(Reviews::Instance().Launch());
    // Set without waiting for the routine, since Launch never tells whether the dialog was shown.
    DataManager::SetReviewAttempted(true);
    // Saved now rather than with the next save: a kill right after must not ask again.
    DataManager::SaveDataAsync();
    Analytics::ReviewAttempted();
}

}  // namespace game
