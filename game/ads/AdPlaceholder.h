#pragma once
// The plain panel of the placeholder ads: "AdPlaceholder" under the scene's
// first canvas, 900 x 1800 units, with grey buttons named "Button" holding a
// "ButtonText". A button removes the panel, then runs its action; a panel
// removed otherwise (the scene left under it) runs `onRemoved`.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class GameObject;
}

namespace game {

class AdPlaceholder {
public:
    static constexpr const char* Name = "AdPlaceholder";
    struct ButtonSpec {
        std::string text;
        engine::Vec2 position;
        std::function<void()> action;
    };
    // Null when there is no canvas to put it on.
    static engine::GameObject* Build(std::vector<ButtonSpec> buttons, std::function<void()> onRemoved = nullptr);
};

}  // namespace game
