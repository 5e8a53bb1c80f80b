#pragma once
namespace app {
// A themed backdrop and a shape that a routine moves and turns.
void BuildTestScene();
}  // namespace app
