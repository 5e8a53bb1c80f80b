/*
 * Keeps one byte per tile, row by row, and turns pixel rectangles into inclusive tile ranges
 * through Span, which marking and both queries share. Resize must come before marking, since a
 * grid without columns ignores marks. Collect reads the bytes back as pixel rectangles and changes
 * no mark.
 */
#include "engine/render/TileGrid.h"

#include <algorithm>

namespace engine {

void TileGrid::Resize(int width, int height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    // Rounds up so a partial tile at the edge counts: with tiles of 32, a width of 100 gives 4
    // columns, the last reaching to 128.
    cols_ = (width_ + tile_ - 1) / tile_;
    rows_ = (height_ + tile_ - 1) / tile_;
    marks_.assign(static_cast<std::size_t>(cols_) * static_cast<std::size_t>(rows_), 0);
}

bool TileGrid::Span(const SDL_Rect& r, int& c0, int& r0, int& c1, int& r1) const {
    if (cols_ == 0 || r.w <= 0 || r.h <= 0) return false;
    const int right = r.x + r.w;
    const int bottom = r.y + r.h;
    // Division truncates towards zero, so without this test a rectangle ending at 0 would give (0
    // - 1) / 32 = 0 and reach the first tile.
    if (right <= 0 || bottom <= 0) return false;
    c0 = std::max(0, r.x / tile_);
    r0 = std::max(0, r.y / tile_);
    // The right edge is exclusive: with tiles of 32, x 10 and w 54 end at 64, and 63 / 32 = 1
    // stops at column 1.
    c1 = std::min(cols_ - 1, (right - 1) / tile_);
    r1 = std::min(rows_ - 1, (bottom - 1) / tile_);
    return c0 <= c1 && r0 <= r1;
}

void TileGrid::Mark(int left, int top, int right, int bottom) {
    int c0 = 0, r0 = 0, c1 = 0, r1 = 0;
    if (!Span({left, top, right - left, bottom - top}, c0, r0, c1, r1)) return;
    for (int row = r0; row <= r1; ++row) {
        std::uint8_t* line = marks_.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(cols_);
        std::fill(line + c0, line + c1 + 1, std::uint8_t{1});
    }
}

void TileGrid::MarkAll() { std::fill(marks_.begin(), marks_.end(), std::uint8_t{1}); }

void TileGrid::Clear() { std::fill(marks_.begin(), marks_.end(), std::uint8_t{0}); }

bool TileGrid::Touches(const SDL_Rect& r) const {
    int c0 = 0, r0 = 0, c1 = 0, r1 = 0;
    if (!Span(r, c0, r0, c1, r1)) return false;
    for (int row = r0; row <= r1; ++row) {
        const std::uint8_t* line = marks_.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(cols_);
        if (std::find(line + c0, line + c1 + 1, std::uint8_t{1}) != line + c1 + 1) return true;
    }
    return false;
}

bool TileGrid::Covers(const SDL_Rect& r) const {
    int c0 = 0, r0 = 0, c1 = 0, r1 = 0;
    // A rectangle that is empty or off the grid has no unmarked tile, so it counts as covered,
    // though Touches says false for it.
    if (!Span(r, c0, r0, c1, r1)) return true;
    for (int row = r0; row <= r1; ++row) {
        const std::uint8_t* line = marks_.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(cols_);
        if (std::find(line + c0, line + c1 + 1, std::uint8_t{0}) != line + c1 + 1) return false;
    }
    return true;
}

int TileGrid::MarkedTiles() const { return static_cast<int>(std::count(marks_.begin(), marks_.end(), std::uint8_t{1})); }

void TileGrid::Collect(const SDL_Rect& bounds, std::vector<SDL_Rect>& out) const {
    out.clear();
    // Runs of marked tiles per row; a run the row above had too grows downwards.
    for (int row = 0; row < rows_; ++row) {
        const std::uint8_t* line = marks_.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(cols_);
        for (int c = 0; c < cols_;) {
            if (line[c] == 0) {
                ++c;
                continue;
            }
            int end = c;
            while (end < cols_ && line[end] != 0) ++end;
            const SDL_Rect run{c * tile_, row * tile_, (end - c) * tile_, tile_};
            auto above = std::find_if(out.begin(), out.end(), [&](const SDL_Rect& r) {
                // Only an exact match in x and width merges: columns 1-2 in two rows give one
                // rectangle, but 1-2 above 1-3 stay two.
                return r.x == run.x && r.w == run.w && r.y + r.h == run.y;
            });
            if (above != out.end()) {
                above->h += tile_;
            } else {
                out.push_back(run);
            }
            c = end;
        }
    }
    // Clipping waits until merging is done, as the match above needs whole tile edges. Survivors
    // move forward in place; kept never passes the element being read.
    std::size_t kept = 0;
    for (const SDL_Rect& r : out) {
        SDL_Rect clipped;
        if (SDL_IntersectRect(&r, &bounds, &clipped) == SDL_TRUE) out[kept++] = clipped;
    }
    out.resize(kept);
}

}  // namespace engine
