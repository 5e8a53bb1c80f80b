/*
 * Polls the keys on each update; both pressed in one frame still toggle just once.
 */
#include "game/race/display/PauseKeys.h"

#include "engine/input/Input.h"
#include "game/race/display/GameUI.h"

namespace game {

void PauseKeys::Update() {
    if (gameUI == nullptr) return;
    if (engine::Input::GetKeyDown(SDLK_p) || engine::Input::GetKeyDown(SDLK_SPACE)) gameUI->TogglePause();
}

}  // namespace game
