#pragma once
// The game-over popup's object tree, as an editor would have saved it.
namespace engine {
class GameObject;
}

namespace game {

class LosePopup;
class Popup;

// conflictsPopup: the cloud conflicts screen its prompt opens (may be null).
LosePopup& BuildLosePopup(engine::GameObject& canvas, Popup* conflictsPopup);

}  // namespace game
