#pragma once
// Beside a Switch: shows the music preference and, when flipped, stores it
// and switches the audio manager's music on or off.
#include "game/ui/PreferenceSwitch.h"

namespace game {

class MusicSwitch : public PreferenceSwitch {
public:
    void SetMusicEnabled(bool value);

protected:
    [[nodiscard]] const char* Kind() const override { return "MusicSwitch"; }
    [[nodiscard]] bool Stored() const override;
    void Apply(bool value) override { SetMusicEnabled(value); }
};

}  // namespace game
