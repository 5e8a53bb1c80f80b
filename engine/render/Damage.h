#pragma once
// Where the last frames drew on the screen, in tiles: the render system puts
// back only those tiles of the still image (ground and road) instead of
// copying all of it every frame. Every draw to the screen goes through Note;
// draws into off-screen images are not screen damage and are ignored.
#include <SDL.h>

#include <cstdint>
#include <span>
#include <vector>

#include "engine/render/TileGrid.h"

namespace engine {

class Damage {
public:
    static constexpr int Tile = 32;

    static Damage& For(SDL_Renderer* renderer);
    static void Release(SDL_Renderer* renderer);

    // A draw to the renderer may have touched [left, right) x [top, bottom) pixels.
    static void Note(SDL_Renderer* renderer, float left, float top, float right, float bottom);
    static void Note(SDL_Renderer* renderer, const SDL_Rect& r);
    static void Note(SDL_Renderer* renderer, const SDL_FRect& r);
    static void Note(SDL_Renderer* renderer, std::span<const SDL_Vertex> vertices);
    // A copy of w x h turned about its centre (cx, cy): the circle around it.
    static void NoteTurned(SDL_Renderer* renderer, float cx, float cy, float w, float h);

    // The screen's size; a new size marks everything.
    void Resize(int width, int height);
    void MarkAll();
    [[nodiscard]] bool Any() const { return any_; }
    // Merged rectangles of marked tiles inside bounds (pixels), then everything is forgotten.
    void Drain(const SDL_Rect& bounds, std::vector<SDL_Rect>& out);

    // A second record for the picture kept behind a popup: what was drawn
    // since it was last kept or put back.
    void BackdropKept();
    void DrainSinceBackdrop(const SDL_Rect& bounds, std::vector<SDL_Rect>& out);

private:
    void Mark(int left, int top, int right, int bottom);

    int width_ = 0;
    int height_ = 0;
    TileGrid tiles_{Tile};
    TileGrid sinceBackdrop_{Tile};
    bool any_ = false;
};

}  // namespace engine
