#pragma once
// Turns the command line into a running game.
#include <string>
#include <vector>

namespace app {
int RunLaneloop(const std::vector<std::string>& args);
}  // namespace app
