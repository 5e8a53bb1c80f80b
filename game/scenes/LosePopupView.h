#pragma once
// The game-over popup's object tree, as an editor would have saved it.
namespace engine {
class GameObject;
}

namespace game {

class LosePopup;

LosePopup& BuildLosePopup(engine::GameObject& canvas);

}  // namespace game
