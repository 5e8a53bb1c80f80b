#pragma once
// Desktop habits: Escape (and the Android back button) takes the way out of
// the topmost screen; F11 and Alt+Enter toggle full screen.
#include "engine/core/Component.h"

namespace game {

class DesktopKeys : public engine::Component {
public:
    void Update() override;
    static void ToggleFullScreen();
};

}  // namespace game
