/*
 * Keeps two grids of 32-pixel tiles per renderer that remember where the screen was drawn on. The
 * Note calls turn a draw into a pixel rectangle and pass it to Mark, which sets the touched tiles
 * in both grids; draws into a render target are dropped first. Drain and DrainSinceBackdrop each
 * read and clear one grid through Collect, so the two records can be used up at different times.
 * Resize has to give the grids a size before marks are recorded.
 */
#include "engine/render/Damage.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

namespace engine {
namespace {

// Never destroyed: a display kept in a static may be released after the end of main.
std::map<SDL_Renderer*, std::unique_ptr<Damage>>& Trackers() {
    static auto* trackers = new std::map<SDL_Renderer*, std::unique_ptr<Damage>>();
    return *trackers;
}

// Most calls ask for the same renderer as the call before.
SDL_Renderer* lastRenderer = nullptr;
Damage* lastTracker = nullptr;

bool ToScreen(SDL_Renderer* renderer) { return renderer != nullptr && SDL_GetRenderTarget(renderer) == nullptr; }

}  // namespace

Damage& Damage::For(SDL_Renderer* renderer) {
    // The tracker test matters for a null renderer, which equals lastRenderer before the first
    // lookup.
    if (renderer == lastRenderer && lastTracker != nullptr) return *lastTracker;
    auto& slot = Trackers()[renderer];
    if (!slot) slot = std::make_unique<Damage>();
    lastRenderer = renderer;
    lastTracker = slot.get();
    return *slot;
}

void Damage::Release(SDL_Renderer* renderer) {
    Trackers().erase(renderer);
    // Dropped whichever renderer goes, so the shortcut in For cannot return an erased tracker.
    lastRenderer = nullptr;
    lastTracker = nullptr;
}

void Damage::Note(SDL_Renderer* renderer, float left, float top, float right, float bottom) {
    if (!ToScreen(renderer)) return;
    // Rounded outwards with one spare pixel, so an edge rasterized slightly outside is still
    // covered: 10.2 to 20.5 marks 9 to 22.
    For(renderer).Mark(static_cast<int>(std::floor(left)) - 1, static_cast<int>(std::floor(top)) - 1,
                       static_cast<int>(std::ceil(right)) + 1, static_cast<int>(std::ceil(bottom)) + 1);
}

void Damage::Note(SDL_Renderer* renderer, const SDL_Rect& r) {
    if (!ToScreen(renderer)) return;
    For(renderer).Mark(r.x, r.y, r.x + r.w, r.y + r.h);
}

void Damage::Note(SDL_Renderer* renderer, const SDL_FRect& r) { Note(renderer, r.x, r.y, r.x + r.w, r.y + r.h); }

void Damage::Note(SDL_Renderer* renderer, std::span<const SDL_Vertex> vertices) {
    if (vertices.empty() || !ToScreen(renderer)) return;
    float l = vertices[0].position.x, r = l, t = vertices[0].position.y, b = t;
    for (const SDL_Vertex& v : vertices) {
        l = std::min(l, v.position.x);
        r = std::max(r, v.position.x);
        t = std::min(t, v.position.y);
        b = std::max(b, v.position.y);
    }
    Note(renderer, l, t, r, b);
}

void Damage::NoteTurned(SDL_Renderer* renderer, float cx, float cy, float w, float h) {
    // Half the diagonal covers any angle: 30 x 40 reaches 25 pixels from the centre.
    const float reach = 0.5f * std::sqrt(w * w + h * h);
    Note(renderer, cx - reach, cy - reach, cx + reach, cy + reach);
}

void Damage::Resize(int width, int height) {
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    // Rounded up, so a last partial tile counts: 1080 pixels need 34 columns.
    cols_ = (width + Tile - 1) / Tile;
    rows_ = (height + Tile - 1) / Tile;
    tiles_.assign(static_cast<std::size_t>(cols_) * static_cast<std::size_t>(rows_), 0);
    sinceBackdrop_.assign(tiles_.size(), 0);
    MarkAll();
}

void Damage::MarkAll() {
    std::fill(tiles_.begin(), tiles_.end(), std::uint8_t{1});
    std::fill(sinceBackdrop_.begin(), sinceBackdrop_.end(), std::uint8_t{1});
    any_ = true;
}

void Damage::BackdropKept() { std::fill(sinceBackdrop_.begin(), sinceBackdrop_.end(), std::uint8_t{0}); }

void Damage::Mark(int left, int top, int right, int bottom) {
    if (cols_ == 0) return;
    const int c0 = std::max(0, left / Tile);
    const int r0 = std::max(0, top / Tile);
    // The far edge is exclusive: right 64 ends in column 1, right 65 in column 2.
    const int c1 = std::min(cols_ - 1, (std::max(right, 1) - 1) / Tile);
    const int r1 = std::min(rows_ - 1, (std::max(bottom, 1) - 1) / Tile);
    // The clamps above would pull a rectangle left of or above the screen into the first tile, so
    // it is turned away here.
    if (right <= 0 || bottom <= 0 || c0 > c1 || r0 > r1) return;
    for (int row = r0; row <= r1; ++row) {
        const std::size_t at = static_cast<std::size_t>(row) * static_cast<std::size_t>(cols_);
        std::fill(tiles_.data() + at + c0, tiles_.data() + at + c1 + 1, std::uint8_t{1});
        std::fill(sinceBackdrop_.data() + at + c0, sinceBackdrop_.data() + at + c1 + 1, std::uint8_t{1});
    }
    any_ = true;
}

void Damage::Collect(std::vector<std::uint8_t>& tiles, int cols, int rows, const SDL_Rect& bounds, std::vector<SDL_Rect>& out) {
    out.clear();
    // Runs of marked tiles per row; a run the rows above had too grows downwards.
    for (int row = 0; row < rows; ++row) {
        const std::uint8_t* line = tiles.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(cols);
        for (int c = 0; c < cols;) {
            if (line[c] == 0) {
                ++c;
                continue;
            }
            int end = c;
            while (end < cols && line[end] != 0) ++end;
            const SDL_Rect run{c * Tile, row * Tile, (end - c) * Tile, Tile};
            // Same left edge, same width and touching bottom, so the union is exactly a rectangle;
            // other runs start their own.
            auto above = std::find_if(out.begin(), out.end(), [&](const SDL_Rect& r) {
                return r.x == run.x && r.w == run.w && r.y + r.h == run.y;
            });
            if (above != out.end()) {
                above->h += Tile;
            } else {
                out.push_back(run);
            }
            c = end;
        }
    }
    // Marks outside the bounds are forgotten as well.
    std::fill(tiles.begin(), tiles.end(), std::uint8_t{0});
    // Only what lies inside the bounds.
    std::size_t kept = 0;
    for (const SDL_Rect& r : out) {
        SDL_Rect clipped;
        // Edge tiles can reach past the screen. Survivors are packed to the front, never ahead of
        // the one being read.
        if (SDL_IntersectRect(&r, &bounds, &clipped) == SDL_TRUE) out[kept++] = clipped;
    }
    out.resize(kept);
}

void Damage::Drain(const SDL_Rect& bounds, std::vector<SDL_Rect>& out) {
    if (!any_) {
        out.clear();
        return;
    }
    Collect(tiles_, cols_, rows_, bounds, out);
    any_ = false;
}

void Damage::DrainSinceBackdrop(const SDL_Rect& bounds, std::vector<SDL_Rect>& out) {
    // any_ belongs to the first grid and may already be cleared by Drain, so it is not asked here.
    Collect(sinceBackdrop_, cols_, rows_, bounds, out);
}

}  // namespace engine
