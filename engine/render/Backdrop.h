#pragma once
// The picture behind a popup: everything drawn before its dim. While it
// stays the same from frame to frame (a paused race, a still menu), even as
// the popup opens over it, it is kept as one copy of the screen and put back
// where the popup drew over it, instead of drawing the whole scene again.
// What would have drawn it is held back and compared by fingerprint; the
// first change draws normally again.
//
// Every frame is also compared with the one the screen shows, call by call
// (DrawCalls' prints): only where they differ is it drawn, clipped there,
// from the picture on screen (or the kept backdrop, over a popup) — a frame
// with nothing changed draws nothing, a moving car redraws its old and new
// places. Where the changes cover most of the screen the frame draws whole.
// Software screens only; elsewhere every frame simply draws.
#include <SDL.h>

#include <cstdint>

namespace engine {

class Backdrop {
public:
    // Around each frame the render system draws.
    static void BeginFrame(SDL_Renderer* r);
    static void EndFrame(SDL_Renderer* r);
    // Everything drawn so far this frame is the backdrop (the first call in a frame counts).
    static void Here(SDL_Renderer* r);

    // The screen no longer shows the last frame (a window's surface made anew
    // when resized): the next frame draws whole.
    static void ScreenLost(SDL_Renderer* r);

    // On by default; off draws every frame whole (tests compare the two).
    static void SetEnabled(SDL_Renderer* r, bool on);
    // Frames that put the kept picture back (tests, benchmarks).
    [[nodiscard]] static std::uint64_t FramesKept(SDL_Renderer* r);
    // Frames without a popup that drew nothing: they drew what the last one did (tests, benchmarks).
    [[nodiscard]] static std::uint64_t StillFrames(SDL_Renderer* r);
    // Frames drawn only where they changed, and the pixels they drew (tests, benchmarks).
    [[nodiscard]] static std::uint64_t PartFrames(SDL_Renderer* r);
    [[nodiscard]] static std::uint64_t PartPixels(SDL_Renderer* r);

    static void Release(SDL_Renderer* r);
};

}  // namespace engine
