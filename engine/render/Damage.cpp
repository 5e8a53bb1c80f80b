/*
 * Keeps a record for each renderer of which screen tiles were drawn on. The static Note calls turn
 * a draw's extent into whole pixels and pass it to that renderer's Damage, which marks the same
 * rectangle in two grids. Drain and DrainSinceBackdrop each read and empty their own grid, so
 * neither takes marks from the other. While the grid has no tiles marks are dropped, so Resize
 * comes first.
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
    // After Release both are null, and a null renderer would match: the second test keeps a null
    // tracker from being dereferenced.
    if (renderer == lastRenderer && lastTracker != nullptr) return *lastTracker;
    auto& slot = Trackers()[renderer];
    if (!slot) slot = std::make_unique<Damage>();
    lastRenderer = renderer;
    lastTracker = slot.get();
    return *slot;
}

void Damage::Release(SDL_Renderer* renderer) {
    Trackers().erase(renderer);
    // The remembered tracker may be the one just freed, and a later renderer can get the same
    // address.
    lastRenderer = nullptr;
    lastTracker = nullptr;
}

void Damage::Note(SDL_Renderer* renderer, float left, float top, float right, float bottom) {
    if (!ToScreen(renderer)) return;
    // Rounded outwards with a pixel to spare: 10.2 to 19.5 is marked as 9 to 21.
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
    // Half the diagonal reaches the corners at every angle: 30 x 40 gives 25.
    const float reach = 0.5f * std::sqrt(w * w + h * h);
    Note(renderer, cx - reach, cy - reach, cx + reach, cy + reach);
}

void Damage::Resize(int width, int height) {
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    tiles_.Resize(width, height);
    sinceBackdrop_.Resize(width, height);
    MarkAll();
}

void Damage::MarkAll() {
    tiles_.MarkAll();
    sinceBackdrop_.MarkAll();
    any_ = true;
}

void Damage::BackdropKept() { sinceBackdrop_.Clear(); }

void Damage::Mark(int left, int top, int right, int bottom) {
    if (right <= left || bottom <= top || tiles_.Tiles() == 0) return;
    tiles_.Mark(left, top, right, bottom);
    sinceBackdrop_.Mark(left, top, right, bottom);
    any_ = true;
}

void Damage::Drain(const SDL_Rect& bounds, std::vector<SDL_Rect>& out) {
    // The caller's list is emptied here too, so rectangles from an earlier frame are not taken for
    // new ones.
    if (!any_) {
        out.clear();
        return;
    }
    tiles_.Collect(bounds, out);
    tiles_.Clear();
    any_ = false;
}

void Damage::DrainSinceBackdrop(const SDL_Rect& bounds, std::vector<SDL_Rect>& out) {
    sinceBackdrop_.Collect(bounds, out);
    sinceBackdrop_.Clear();
}

}  // namespace engine
