#include "game/race/display/PauseOnBackground.h"

#include "game/race/display/GameUI.h"

namespace game {

void PauseOnBackground::OnApplicationPause(bool paused) {
    // Coming back leaves the popup open: the player resumes when ready.
    if (paused && gameUI != nullptr) gameUI->PauseRunningRace();
}

}  // namespace game
