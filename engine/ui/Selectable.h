#pragma once
// Base of the controls a player presses (Button, Toggle, Slider): the
// interactable flag, combined with the canvas groups above, and the tint it
// gives its target graphic while pressed or disabled.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiKinds.h"

namespace engine {

class Graphic;

struct ColorBlock {
    Color normal = Color::Hex(0xFFFFFF);
    Color pressed = Color::Hex(0xC8C8C8);
    Color disabled = Color::Hex(0xA0A0A0, 128);
};

class Selectable : public Component {
public:
    Selectable() { AddKindBits(UiKinds::Selectable); }
    [[nodiscard]] bool Interactable() const { return interactable_; }
    void SetInteractable(bool v);
    // Its own flag and every canvas group above allow it, and it is live.
    [[nodiscard]] bool IsInteractable() const;
    [[nodiscard]] bool Pressed() const { return pressed_; }

    // The graphic tinted by state; the object's own graphic when not set.
    void SetTargetGraphic(Graphic* g) { target_ = g; }
    [[nodiscard]] Graphic* TargetGraphic() const;
    void SetColors(ColorBlock c) { colors_ = c; }
    [[nodiscard]] const ColorBlock& Colors() const { return colors_; }

    // Layout pass: applies the tint of the current state.
    void RefreshTint(bool groupsInteractable);

    void OnDisable() override;

protected:
    void SetPressed(bool p);

private:
    bool interactable_ = true;
    bool pressed_ = false;
    Ref<Graphic> target_;
    ColorBlock colors_;
};

}  // namespace engine
