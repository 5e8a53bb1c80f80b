#pragma once
// Beside a Switch: shows an on/off preference when enabled and, when the
// player flips it, hands the new value on. Music and sounds say which one.
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace game {

class Switch;

class PreferenceSwitch : public engine::Component {
public:
    void Awake() override;
    void OnEnable() override;

protected:
    // The component's own name, for the warning when its Switch is missing.
    [[nodiscard]] virtual const char* Kind() const = 0;
    [[nodiscard]] virtual bool Stored() const = 0;
    virtual void Apply(bool value) = 0;

private:
    Switch* switchButton = nullptr;
    engine::Subscription changes;
};

}  // namespace game
