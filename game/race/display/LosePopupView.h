#pragma once
// The game-over popup's object tree, as an editor would have saved it.
#include <functional>
#include <string>

namespace engine {
class GameObject;
}

namespace game {

class LosePopup;
class Popup;

// Where the popup's goals lead (the scene that assembles the race sets them;
// unset, they lead nowhere).
struct LosePopupExits {
    std::function<void(const std::string& trackId)> openTrack;  // the menu with this track shown
    std::function<void()> openGarage;
};

// conflictsPopup: the cloud conflicts screen its prompt opens (may be null).
LosePopup& BuildLosePopup(engine::GameObject& canvas, Popup* conflictsPopup, LosePopupExits exits = {});

}  // namespace game
