#pragma once
// A race does not run on while nobody watches: when the window is minimised
// or loses focus, a running race opens its pause popup, as the pause button does.
#include "engine/core/Component.h"

namespace game {

class GameUI;

class PauseOnBackground : public engine::Component {
public:
    void SetGameUI(GameUI* ui) { gameUI = ui; }
    void OnApplicationPause(bool paused) override;

private:
    GameUI* gameUI = nullptr;
};

}  // namespace game
