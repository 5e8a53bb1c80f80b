#pragma once
// Animation-state behaviours that connect animations to code; each acts when
// the animator leaves the state that carries it. They belong to shared
// controllers, so they reach everything through the animator that calls them.
#include "engine/anim/StateBehaviour.h"

namespace game {

// Runs the opened callback of the Popup on the animator's object.
class OnPopupOpen : public engine::StateBehaviour {
public:
    void OnStateExit(engine::Animator& animator) override;
};

// Closed() of the Popup on the animator's object.
class OnPopupClose : public engine::StateBehaviour {
public:
    void OnStateExit(engine::Animator& animator) override;
};

// Destroys the animator's object.
class DestroyOnExit : public engine::StateBehaviour {
public:
    void OnStateExit(engine::Animator& animator) override;
};

// Deactivates the animator's object.
class DisableOnExit : public engine::StateBehaviour {
public:
    void OnStateExit(engine::Animator& animator) override;
};

}  // namespace game
