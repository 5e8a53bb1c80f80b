#pragma once
// "gallery": every interface control in the game's look, and a popup that
// opens and closes with its animation. "gallery-popup" opens the popup at
// once (for screenshots of the animation).
namespace app {
void BuildGalleryScene();
void BuildGalleryPopupScene();
}  // namespace app
