#pragma once
// Beside a Switch: shows the sound-effects preference and, when flipped,
// stores it and switches the audio manager's effects on or off.
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace game {

class Switch;

class SoundsSwitch : public engine::Component {
public:
    void Awake() override;
    void OnEnable() override;

    void SetSoundsEnabled(bool value);

private:
    Switch* switchButton = nullptr;
    engine::Subscription changes;
};

}  // namespace game
