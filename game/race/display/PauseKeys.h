#pragma once
// On a keyboard, P or Space pauses the race and resumes it again (Escape is
// the shell's back key).
#include "engine/core/Component.h"

namespace game {

class GameUI;

class PauseKeys : public engine::Component {
public:
    void SetGameUI(GameUI* ui) { gameUI = ui; }
    void Update() override;

private:
    GameUI* gameUI = nullptr;
};

}  // namespace game
