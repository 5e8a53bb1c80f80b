#pragma once
// The race display's object tree: the heads-up elements over the track, the
// countdown, the add-car control, the tutorial and the pause popup, wired to
// their components as an editor would have saved them.
#include "game/race/display/LosePopupView.h"

namespace engine {
class GameObject;
}

namespace game {

class ConflictsPopup;
class GameUI;
class ManualReleaser;

struct RaceDisplay {
    GameUI* gameUI = nullptr;
    ManualReleaser* manualReleaser = nullptr;
    ConflictsPopup* conflicts = nullptr;  // the scene hands it the cloud save
};

// exits: where the game-over popup's goals lead.
RaceDisplay BuildRaceDisplay(engine::GameObject& canvas, LosePopupExits exits = {});

}  // namespace game
