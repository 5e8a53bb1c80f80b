#pragma once
// "showcase": the game's popups and settings controls on one screen — a
// queue of messages shown one at a time, a wait that ends with a result, a
// popup opened from a popup, the music and sounds switches, a content toggle
// over a flexible grid. Headless runs play a fixed tour of taps so
// screenshots show each piece.
namespace app {

void BuildPopupShowcaseScene();

}  // namespace app
