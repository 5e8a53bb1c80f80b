#pragma once
// A screen cut into square tiles, each marked or not: where something was
// drawn, or must be drawn again. Marked tiles come back as few rectangles
// that never overlap, so drawing into each of them once touches a pixel once.
#include <SDL.h>

#include <cstdint>
#include <vector>

namespace engine {

class TileGrid {
public:
    explicit TileGrid(int tile) : tile_(tile) {}

    // A new size forgets every mark.
    void Resize(int width, int height);
    [[nodiscard]] int Width() const { return width_; }
    [[nodiscard]] int Height() const { return height_; }

    // Marks every tile [left, right) x [top, bottom) reaches.
    void Mark(int left, int top, int right, int bottom);
    void Mark(const SDL_Rect& r) { Mark(r.x, r.y, r.x + r.w, r.y + r.h); }
    void MarkAll();
    void Clear();
    // Whether any tile r reaches is marked; whether all of them are.
    [[nodiscard]] bool Touches(const SDL_Rect& r) const;
    [[nodiscard]] bool Covers(const SDL_Rect& r) const;
    [[nodiscard]] int MarkedTiles() const;
    [[nodiscard]] int Tiles() const { return cols_ * rows_; }

    // Merged rectangles of the marked tiles, clipped to bounds; the marks stay.
    void Collect(const SDL_Rect& bounds, std::vector<SDL_Rect>& out) const;

private:
    // The tiles r reaches, false when none.
    bool Span(const SDL_Rect& r, int& c0, int& r0, int& c1, int& r1) const;

    int tile_;
    int width_ = 0;
    int height_ = 0;
    int cols_ = 0;
    int rows_ = 0;
    std::vector<std::uint8_t> marks_;
};

}  // namespace engine
