#pragma once
// The ways back to the main menu that land on something: the carousel on a
// track, or the garage. Used wherever the game points the player at an item
// (the game-over goals, a house ad's "Show me").
#include <string>

namespace game {

class MenuNavigation {
public:
    static void OpenOnTrack(const std::string& trackId);
    static void OpenGarage();
};

}  // namespace game
