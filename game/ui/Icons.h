#pragma once
// The game's small drawn icons and the round icon button, shared by the
// menus, the cloud screens and the results.
#include <string>

#include "engine/core/Math.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace game {

class Icons {
public:
    static engine::GameObject& CoinIcon(engine::GameObject* parent, engine::Vec2 anchor, engine::Vec2 position, float size);
    static engine::GameObject& LockIcon(engine::GameObject* parent, engine::Vec2 anchor, engine::Vec2 position, float size,
                                        engine::Color color);
    // A round button with a glyph, for the main menu's top row: settingsButton, cloudButton, getCoinsButton.
    static engine::Button& IconButton(engine::GameObject* row, const char* name, const std::string& glyph);
};

}  // namespace game
