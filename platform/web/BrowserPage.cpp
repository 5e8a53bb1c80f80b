#include "platform/web/BrowserPage.h"

#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <memory>
#include <utility>

#include "engine/app/Application.h"
#include "engine/core/World.h"

namespace platform::web {
namespace {

// How long the game's own work takes per frame, per scene: the figure to set
// beside the desktop's (the browser's compositing is not in it).
struct FrameTimes {
    std::string scene;
    long frames = 0;
    double totalMs = 0.0;
    double worstMs = 0.0;

    void Add(double ms) {
        ++frames;
        totalMs += ms;
        worstMs = std::max(worstMs, ms);
    }
    void Report() const {
        if (frames == 0) return;
        std::printf("frames: %s %ld, mean %.2f ms, worst %.2f ms\n", scene.c_str(), frames, totalMs / static_cast<double>(frames),
                    worstMs);
    }
};

struct Run {
    engine::Application* application = nullptr;
    std::function<int()> ended;
    engine::Subscription sceneLog;
    FrameTimes times;
};

void Frame(void* arg) {
    auto* run = static_cast<Run*>(arg);
    const double start = emscripten_get_now();
    const bool more = run->application->RunFrame();
    run->times.Add(emscripten_get_now() - start);
    if (more) return;
    run->times.Report();
    emscripten_cancel_main_loop();
    const int code = run->ended ? run->ended() : run->application->Finish();
    std::fflush(stdout);
    MAIN_THREAD_ASYNC_EM_ASM({ if (Module.laneloopEnded) Module.laneloopEnded($0); }, code);
}

void PushKey(SDL_Keycode key, SDL_Scancode scancode) {
    for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event e{};
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = key;
        e.key.keysym.scancode = scancode;
        SDL_PushEvent(&e);
    }
}

}  // namespace

void RunInBrowser(engine::Application& application, std::function<int()> ended) {
    // Lives as long as the page.
    auto* run = new Run{&application, std::move(ended), {}};
    // The desktop prints the scene once at exit; a page has no exit, so every change is logged.
    run->sceneLog = application.world().SceneLoaded().Subscribe([run](const std::string& name) {
        run->times.Report();
        run->times = FrameTimes{name};
        std::printf("scene: %s\n", name.c_str());
        std::fflush(stdout);
    });
    emscripten_set_main_loop_arg(Frame, run, 0, 1);
}

}  // namespace platform::web

// Called by the page (platform/web/shell.html).
extern "C" {

// The tab went to the background or came back. Hidden tabs get no frames, so
// the pause (and its save) runs now rather than in a frame that may never come.
EMSCRIPTEN_KEEPALIVE void laneloop_page_hidden(int hidden) {
    if (engine::Application* app = engine::Application::Current()) app->world().SetApplicationPaused(hidden != 0);
}

// The browser's back gesture or button: the game's way back, as Escape.
EMSCRIPTEN_KEEPALIVE void laneloop_back() { platform::web::PushKey(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE); }

}
