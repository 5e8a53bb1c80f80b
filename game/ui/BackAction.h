#pragma once
// The way out of a screen, for Escape and the Android back button: put it
// on a popup's root (or a panel such as the garage, or the race's display)
// with the button that leaves. The topmost shown popup decides: one with a
// way out has its button pressed; one without (a question that waits for an
// answer) swallows the key.
#include "engine/core/Component.h"
#include <vector>

#include "engine/core/Object.h"

namespace engine {
class Button;
class World;
}  // namespace engine

namespace game {

class BackAction : public engine::Component {
public:
    void SetButton(engine::Button* button);
    // Another way out, taken when the ones before are hidden or inert.
    void AddButton(engine::Button* button);
    // The first live way out, or null.
    [[nodiscard]] engine::Button* GetButton() const;

    // Presses the way out of the topmost screen; false when there is none.
    static bool PressTopmost(engine::World& world);

private:
    std::vector<engine::Ref<engine::Button>> targets;
};

}  // namespace game
