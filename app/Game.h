#pragma once
// Turns the command line into a running game.
#include <string>
#include <vector>

namespace app {
int RunGame(const std::vector<std::string>& args);
}  // namespace app
