#pragma once
// Where frames are drawn: a window with a hardware (or software) renderer,
// or, headless, a software renderer on an off-screen surface that needs no
// display. Both can write the current frame to a PNG.
#include <SDL.h>

#include <memory>
#include <string>

#include "engine/render/Painter.h"

namespace engine {

struct DisplaySettings {
    std::string title = "Laneloop";
    int width = 1080;   // window: logical size (scaled down to fit the screen); headless: pixels
    int height = 1920;
    bool headless = false;
    bool vsync = true;
    bool resizable = true;
};

class Display {
public:
    // Null, with a log line, when SDL cannot give us one.
    static std::unique_ptr<Display> Create(const DisplaySettings& settings);
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    [[nodiscard]] bool Headless() const { return window_ == nullptr; }
    [[nodiscard]] SDL_Window* Window() const { return window_; }
    [[nodiscard]] SDL_Renderer* Renderer() const { return renderer_; }
    [[nodiscard]] Painter& painter() { return painter_; }
    // Drawing size in pixels (high-DPI windows draw at pixel resolution).
    [[nodiscard]] int PixelWidth() const;
    [[nodiscard]] int PixelHeight() const;
    [[nodiscard]] bool VsyncActive() const { return vsync_; }

    // Shows the frame: a software window only where it changed since it was last shown.
    void Present();
    // Writes what was drawn since the last Present (or the last frame, headless).
    bool SavePng(const std::string& path) const;

private:
    Display() : painter_(nullptr) {}

    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // headless target
    SDL_Renderer* renderer_ = nullptr;
    Painter painter_;
    bool vsync_ = false;
};

}  // namespace engine
