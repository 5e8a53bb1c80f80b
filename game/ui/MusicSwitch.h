#pragma once
// Beside a Switch: shows the music preference and, when flipped, stores it
// and switches the audio manager's music on or off.
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace game {

class Switch;

class MusicSwitch : public engine::Component {
public:
    void Awake() override;
    void OnEnable() override;

    void SetMusicEnabled(bool value);

private:
    Switch* switchButton = nullptr;
    engine::Subscription changes;
};

}  // namespace game
