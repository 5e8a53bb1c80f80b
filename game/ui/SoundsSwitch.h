#pragma once
// Beside a Switch: shows the sound-effects preference and, when flipped, stores it
// and switches the audio manager's effects on or off.
#include "game/ui/PreferenceSwitch.h"

namespace game {

class SoundsSwitch : public PreferenceSwitch {
public:
    void SetSoundsEnabled(bool value);

protected:
    [[nodiscard]] const char* Kind() const override { return "SoundsSwitch"; }
    [[nodiscard]] bool Stored() const override;
    void Apply(bool value) override { SetSoundsEnabled(value); }
};

}  // namespace game
