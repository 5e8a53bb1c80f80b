#include "engine/app/Application.h"

#include <algorithm>
#include <cstdlib>

#include "engine/app/QuitSignals.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/ui/UiSystem.h"
#include "engine/anim/AnimatorSystem.h"

namespace engine {
namespace {
Application* currentApp = nullptr;
}

// Remembers the application that was current, and the destructor puts it back. Nested applications
// must therefore be destroyed in reverse order of creation.
Application::Application(AppSettings settings) : settings_(std::move(settings)), previous_(currentApp) {
    currentApp = this;
}

Application::~Application() {
    world_.reset();  // components may still use the display while they go
    display_.reset();
    AudioDevice::Close();
    if (sdlStarted_) SDL_Quit();
    currentApp = previous_;
}

Application* Application::Current() { return currentApp; }

bool Application::Init() {
    if (settings_.display.headless) {
        // No display and no sound card needed.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
    }
    if (settings_.quitSignals) {
        // Our own handlers: SDL's would turn a signal into a bare quit event and leave SIGHUP fatal.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        if (!QuitSignals::Install()) Log::Warning("Quit signals: no pipe, a signal ends the game unsaved");
    }
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        Log::Error(std::string("SDL could not start: ") + SDL_GetError());
        return false;
    }
    sdlStarted_ = true;
    display_ = Display::Create(settings_.display);
    if (!display_) return false;
    Screen::SetSize(display_->PixelWidth(), display_->PixelHeight());
    // No sound card is fine: the audio API then runs silently.
    AudioDeviceSettings audio;
    audio.silent = settings_.display.headless || settings_.mute;
    AudioDevice::Open(audio);
    world_ = std::make_unique<World>();
    inputSystem_ = &world_->AddSystem<InputSystem>(display_.get());
    world_->AddSystem<PhysicsSystem>();
    // Interface after input (it reads the frame's pointers), animators after Update.
    UiSystem::Of(*world_);
    AnimatorSystem::Of(*world_);
    renderSystem_ = &world_->AddSystem<RenderSystem>(*display_);
    SetTargetFrameRate(settings_.targetFps);
    return true;
}

void Application::SetTargetFrameRate(int fps) { settings_.targetFps = std::clamp(fps, 30, 240); }

void Application::PumpEvents() {
    if (settings_.quitSignals && QuitSignals::Pending()) quit_ = true;
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
        switch (e.type) {
            case SDL_QUIT: quit_ = true; break;
            case SDL_APP_WILLENTERBACKGROUND: world_->SetApplicationPaused(true); break;
            case SDL_APP_DIDENTERFOREGROUND: world_->SetApplicationPaused(false); break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    world_->SetApplicationPaused(true);
                } else if (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                    world_->SetApplicationPaused(false);
                }
                break;
            default: break;
        }
        inputSystem_->HandleEvent(e);
        if (sdlEvent_.HasListeners()) sdlEvent_.Raise(e);
    }
}

bool Application::RunFrame() {
    if (quit_ || (settings_.frames && framesRun_ >= *settings_.frames)) return false;
    PumpEvents();
    if (quit_) return false;
    const Uint64 now = SDL_GetPerformanceCounter();
    if (lastFrame_ == 0) lastFrame_ = now;
    const double real = static_cast<double>(now - lastFrame_) / static_cast<double>(SDL_GetPerformanceFrequency());
    lastFrame_ = now;
    const bool headless = settings_.display.headless;
    const double fixed = settings_.fixedDt.value_or(headless ? 1.0 / 60.0 : 0.0);
    const double dt = fixed > 0.0 ? fixed : real;
    world_->Step(static_cast<float>(dt));
    world_->Render();
    ++framesRun_;
    if (frameDrawn_.HasListeners()) frameDrawn_.Raise();
    display_->Present();
    return true;
}

int Application::Finish() {
    // Window closed, a quit signal, a script's end or the frame count: the game keeps what it must.
    world_->NotifyApplicationQuit();
    if (!settings_.screenshot.empty() && !display_->SavePng(settings_.screenshot)) return 1;
    return 0;
}

int Application::Run() {
    const Uint64 freq = SDL_GetPerformanceFrequency();
    for (;;) {
        const Uint64 start = SDL_GetPerformanceCounter();
        if (!RunFrame()) break;
        // A captured mix is only true to what a player hears when the game runs in real time.
        if (!settings_.display.headless || AudioDevice::Capturing()) {
            // Pace to the target rate where vsync does not already do it.
            const double target = 1.0 / settings_.targetFps;
            const double spent = static_cast<double>(SDL_GetPerformanceCounter() - start) / static_cast<double>(freq);
            if (!display_->VsyncActive() || settings_.targetFps > 60) {
                if (spent < target) SDL_Delay(static_cast<Uint32>((target - spent) * 1000.0));
            }
        }
    }
    return Finish();
}

}  // namespace engine
