#pragma once
// The game as a web page: the browser drives the frames, and the page's own
// events (tab hidden, back gesture) reach the game through here.
#include <functional>

namespace engine {
class Application;
}

namespace platform::web {

// Hands the frame loop to the browser, one frame per animation frame, and
// does not return: what was on the caller's stack stays alive. `ended` runs
// once when the run is over (a script's quit or failure) with its exit code;
// the page is then told through Module.laneloopEnded(code).
void RunInBrowser(engine::Application& application, std::function<int()> ended);

}  // namespace platform::web
