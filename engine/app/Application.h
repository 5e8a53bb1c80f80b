#pragma once
// The frame loop: SDL, the display, the world and its render system.
// Windowed it runs in real time at a target frame rate; headless it steps a
// fixed time per frame with no display or audio device, for tests and tools.
#include <SDL.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Event.h"
#include "engine/render/Display.h"

namespace engine {

class World;
class RenderSystem;
class InputSystem;

struct AppSettings {
    DisplaySettings display;
    std::optional<double> fixedDt;  // headless default: 1/60
    std::optional<long> frames;     // stop after this many frames
    int targetFps = 60;
    std::string screenshot;         // PNG of the last frame
    bool mute = false;              // no audio device
    bool quitSignals = false;       // SIGINT/SIGTERM/SIGHUP quit through the loop (the game, not tests)
};

class Application {
public:
    explicit Application(AppSettings settings);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    [[nodiscard]] static Application* Current();

    // SDL, display, world. False (and a log line) when it cannot start.
    bool Init();
    // Runs until quit or the frame count; 0 on success.
    int Run();
    // One frame without pacing, for loops the host drives (a browser's
    // animation frames); false once the run is over. Then Finish().
    bool RunFrame();
    int Finish();
    void RequestQuit() { quit_ = true; }

    [[nodiscard]] World& world() { return *world_; }
    [[nodiscard]] Display& display() { return *display_; }
    [[nodiscard]] RenderSystem& renderer() { return *renderSystem_; }
    [[nodiscard]] InputSystem& input() { return *inputSystem_; }
    [[nodiscard]] const AppSettings& Settings() const { return settings_; }
    [[nodiscard]] bool Headless() const { return settings_.display.headless; }

    [[nodiscard]] int TargetFrameRate() const { return settings_.targetFps; }
    void SetTargetFrameRate(int fps);
    [[nodiscard]] long FramesRun() const { return framesRun_; }

    // Every SDL event, before the frame that follows it.
    EventSink<const SDL_Event&>& SdlEvent() { return sdlEvent_; }
    // After each frame was drawn and before it is shown (screenshots).
    EventSink<>& FrameDrawn() { return frameDrawn_; }

private:
    void PumpEvents();

    AppSettings settings_;
    std::unique_ptr<World> world_;
    std::unique_ptr<Display> display_;
    RenderSystem* renderSystem_ = nullptr;
    InputSystem* inputSystem_ = nullptr;
    Event<const SDL_Event&> sdlEvent_;
    Event<> frameDrawn_;
    bool sdlStarted_ = false;
    bool quit_ = false;
    long framesRun_ = 0;
    Uint64 lastFrame_ = 0;
    Application* previous_ = nullptr;
};

}  // namespace engine
