/*
 * Loads a stored on/off preference into the Switch on the same object when enabled, and passes the
 * player's flips on to Apply.
 */
#include "game/ui/PreferenceSwitch.h"

#include <string>

#include "engine/core/GameObject.h"
#include "game/core/Dev.h"
#include "game/ui/Switch.h"

namespace game {

void PreferenceSwitch::Awake() {
    switchButton = gameObject().GetComponent<Switch>();
    if (switchButton == nullptr) {
        Dev::LogWarning(std::string(Kind()) + " without a switch on " + gameObject().Name());
        return;
    }
    changes = switchButton->OnValueChanged().Subscribe([this](bool value) { Apply(value); });
}

void PreferenceSwitch::OnEnable() {
    // SetActive raises no event, so loading the stored value does not come back through Apply.
    if (switchButton != nullptr) switchButton->SetActive(Stored());
}

}  // namespace game
