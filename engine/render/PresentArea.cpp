/*
 * Shows a window's software surface while updating only the squares that changed. Watch ties a
 * renderer to a window, Add and Whole record what a frame touched, and Present flushes the draws,
 * shows nothing, some rectangles or the whole surface, and starts afresh. Only the lost flag is
 * atomic; the map, the cached lookup and the marks have no lock, so these calls belong on one
 * thread.
 */
#include "engine/render/PresentArea.h"

#include <atomic>
#include <map>
#include <memory>
#include <vector>

#include "engine/render/TileGrid.h"

namespace engine {
namespace {

// The areas frames draw in are whole 16 px squares already.
constexpr int kPresentTile = 16;

// SDL's event watch holds a plain pointer to this state, so it must not move while watched; the
// map owns it through a unique_ptr for that reason. It starts out lost and whole, so the first
// present shows everything.
struct WindowState {
    SDL_Window* window = nullptr;
    // Set from SDL's event watch, which may run on any thread that pushes events.
    std::atomic<bool> lost{true};
    // While this is set, Add leaves the grid alone, since the next present covers the window
    // anyway.
    bool whole = true;
    TileGrid changed{kPresentTile};
    bool any = false;
    // The surface the window showed last: a new one (same size or not) holds none of its picture.
    const SDL_Surface* surface = nullptr;
    int width = 0;
    int height = 0;
    PresentArea::Shown lastShown = PresentArea::Shown::Nothing;
    // Reused from one present to the next, and seen from outside through LastRects.
    std::vector<SDL_Rect> rects;
    std::uint64_t nothing = 0;
    std::uint64_t part = 0;
    std::uint64_t pixels = 0;
};

// Never destroyed: a display kept in a static may be released after the end of main.
std::map<SDL_Renderer*, std::unique_ptr<WindowState>>& Windows() {
    static auto* states = new std::map<SDL_Renderer*, std::unique_ptr<WindowState>>();
    return *states;
}

// Draws ask many times a frame, nearly always for the same renderer.
SDL_Renderer* lastPresentRenderer = nullptr;
// A null here is an answer too, meaning the renderer is not watched. Watch and Release must
// therefore reset the pair, or a stale answer or a freed state would be returned.
WindowState* lastWindow = nullptr;

WindowState* FindWindow(SDL_Renderer* r) {
    if (r == lastPresentRenderer) return lastWindow;
    auto it = Windows().find(r);
    lastPresentRenderer = r;
    lastWindow = it == Windows().end() ? nullptr : it->second.get();
    return lastWindow;
}

// After these events the window may no longer hold what was last shown, so a partial update could
// leave old or blank areas around it.
bool LosesPicture(Uint8 event) {
    switch (event) {
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED: return true;
        default: return false;
    }
}

// Sets only the atomic flag and leaves the rest of the state to Present. Render resets name no
// window here, so they count for every watched one. SDL ignores the return value of an event
// watch.
int WatchWindow(void* user, SDL_Event* e) {
    auto* st = static_cast<WindowState*>(user);
    if (e->type == SDL_RENDER_TARGETS_RESET || e->type == SDL_RENDER_DEVICE_RESET) {
        st->lost = true;
    } else if (e->type == SDL_WINDOWEVENT && LosesPicture(e->window.event) && e->window.windowID == SDL_GetWindowID(st->window)) {
        st->lost = true;
    }
    return 0;
}

// Whole presents have no counter of their own and show up only in the pixel total.
void HandOver(WindowState& st, PresentArea::Shown shown, int pixels) {
    st.lastShown = shown;
    st.pixels += static_cast<std::uint64_t>(pixels);
    if (shown == PresentArea::Shown::Nothing) ++st.nothing;
    if (shown == PresentArea::Shown::Part) ++st.part;
}

}  // namespace

void PresentArea::Watch(SDL_Renderer* r, SDL_Window* window) {
    if (r == nullptr || window == nullptr) return;
    // Watching a renderer again drops its old state and event watch first, so SDL never holds two
    // for it.
    Release(r);
    auto st = std::make_unique<WindowState>();
    st->window = window;
    SDL_AddEventWatch(WatchWindow, st.get());
    Windows()[r] = std::move(st);
    lastPresentRenderer = nullptr;
    lastWindow = nullptr;
}

void PresentArea::Release(SDL_Renderer* r) {
    auto it = Windows().find(r);
    if (it == Windows().end()) return;
    // The watch must go before the state is erased, otherwise SDL could call it with a freed
    // pointer.
    SDL_DelEventWatch(WatchWindow, it->second.get());
    Windows().erase(it);
    lastPresentRenderer = nullptr;
    lastWindow = nullptr;
}

bool PresentArea::Watched(SDL_Renderer* r) { return FindWindow(r) != nullptr; }

void PresentArea::Add(SDL_Renderer* r, const SDL_Rect& area) {
    WindowState* st = FindWindow(r);
    if (st == nullptr || st->whole || area.w <= 0 || area.h <= 0) return;
    st->changed.Mark(area);
    st->any = true;
}

void PresentArea::Add(SDL_Renderer* r, std::span<const SDL_Rect> areas) {
    for (const SDL_Rect& a : areas) Add(r, a);
}

void PresentArea::Whole(SDL_Renderer* r) {
    if (WindowState* st = FindWindow(r)) st->whole = true;
}

// Returns false when the renderer is not watched and nothing was shown, which leaves presenting to
// the caller.
bool PresentArea::Present(SDL_Renderer* r) {
    WindowState* st = FindWindow(r);
    if (st == nullptr) return false;
    // Queued draws land on the surface before any of it is shown.
    SDL_RenderFlush(r);
    SDL_Surface* s = SDL_GetWindowSurface(st->window);
    if (s == nullptr) {
        // Nothing to show from: SDL's own present will find out what is wrong.
        SDL_RenderPresent(r);
        st->whole = true;
        return true;
    }
    // The exchange stands first so that it runs whatever the other tests say. It clears the flag
    // before the update, so an event arriving during the update counts for the next present.
    if (st->lost.exchange(false) || s != st->surface || s->w != st->width || s->h != st->height) st->whole = true;
    st->rects.clear();
    if (!st->whole && st->any) {
        if (st->changed.Width() != s->w || st->changed.Height() != s->h) {
            st->whole = true;
        } else if (st->changed.MarkedTiles() == st->changed.Tiles()) {
            st->whole = true;
        } else {
            st->changed.Collect({0, 0, s->w, s->h}, st->rects);
        }
    }
    if (st->whole) {
        st->rects.assign(1, SDL_Rect{0, 0, s->w, s->h});
        // A failed update leaves the window's picture unknown: whole again next time.
        const bool shown = SDL_UpdateWindowSurface(st->window) == 0;
        HandOver(*st, Shown::Whole, s->w * s->h);
        st->whole = !shown;
    } else if (st->rects.empty()) {
        HandOver(*st, Shown::Nothing, 0);
    } else {
        int pixels = 0;
        // One full tile adds 16 * 16 = 256 pixels, against 307200 for a whole 640 x 480 surface.
        for (const SDL_Rect& a : st->rects) pixels += a.w * a.h;
        const bool shown = SDL_UpdateWindowSurfaceRects(st->window, st->rects.data(), static_cast<int>(st->rects.size())) == 0;
        HandOver(*st, Shown::Part, pixels);
        st->whole = !shown;
    }
    st->surface = s;
    st->width = s->w;
    st->height = s->h;
    // Runs after the update, so the marks of the next frame fall on a grid that fits the surface
    // just shown.
    if (st->changed.Width() != s->w || st->changed.Height() != s->h) st->changed.Resize(s->w, s->h);
    st->changed.Clear();
    st->any = false;
    return true;
}

PresentArea::Shown PresentArea::LastShown(SDL_Renderer* r) {
    const WindowState* st = FindWindow(r);
    return st != nullptr ? st->lastShown : Shown::Nothing;
}

// The span looks into the state's own vector, so it holds only until the next Present, Watch or
// Release for this renderer.
std::span<const SDL_Rect> PresentArea::LastRects(SDL_Renderer* r) {
    const WindowState* st = FindWindow(r);
    if (st == nullptr) return {};
    return st->rects;
}

std::uint64_t PresentArea::NothingPresents(SDL_Renderer* r) {
    const WindowState* st = FindWindow(r);
    return st != nullptr ? st->nothing : 0;
}

std::uint64_t PresentArea::PartPresents(SDL_Renderer* r) {
    const WindowState* st = FindWindow(r);
    return st != nullptr ? st->part : 0;
}

std::uint64_t PresentArea::PresentedPixels(SDL_Renderer* r) {
    const WindowState* st = FindWindow(r);
    return st != nullptr ? st->pixels : 0;
}

}  // namespace engine
