/*
 * Opens the target frames are drawn on, shows them and saves them as PNG. Create builds either a
 * surface with a software renderer or a window with the best renderer it can get, then registers
 * the renderer with the helpers that keep data by renderer. The destructor undoes this in reverse,
 * and also cleans up a Display that Create gave up on halfway. A headless Display has no window,
 * so Present does nothing there and SavePng is the way to see a frame.
 */
#include "engine/render/Display.h"

#include <algorithm>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Backdrop.h"
#include "engine/render/Damage.h"
#include "engine/render/PngFile.h"
#include "engine/render/PresentArea.h"
#include "engine/render/ScreenPixels.h"
#include "engine/render/ShapeCache.h"

namespace engine {

std::unique_ptr<Display> Display::Create(const DisplaySettings& s) {
    std::unique_ptr<Display> d(new Display());
    if (s.headless) {
        d->surface_ = SDL_CreateRGBSurfaceWithFormat(0, s.width, s.height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (d->surface_ == nullptr) {
            Log::Error(std::string("Cannot create the off-screen surface: ") + SDL_GetError());
            return nullptr;
        }
        d->renderer_ = SDL_CreateSoftwareRenderer(d->surface_);
    } else {
        // Fit the portrait window on the screen, keeping its shape.
        int w = s.width;
        int h = s.height;
        SDL_Rect usable{0, 0, 0, 0};
        // The tighter side decides and the window is never enlarged. With 1080 x 1920 on a usable
        // 1920 x 1040, the height gives 1040 * 0.92 / 1920 = 0.498, so the window opens at 538 x
        // 956.
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0) {
            const float fit = std::min(1.0f, std::min(static_cast<float>(usable.w) * 0.95f / static_cast<float>(w),
                                                      static_cast<float>(usable.h) * 0.92f / static_cast<float>(h)));
            w = static_cast<int>(static_cast<float>(w) * fit);
            h = static_cast<int>(static_cast<float>(h) * fit);
        }
        Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
        if (s.resizable) flags |= SDL_WINDOW_RESIZABLE;
        d->window_ = SDL_CreateWindow(s.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
        if (d->window_ == nullptr) {
            Log::Error(std::string("Cannot open a window: ") + SDL_GetError());
            return nullptr;
        }
        if (s.vsync) d->renderer_ = SDL_CreateRenderer(d->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        // Read before the fallbacks below: a renderer they create was not asked for vsync, so the
        // flag must stay false for it.
        d->vsync_ = d->renderer_ != nullptr && s.vsync;
        if (d->renderer_ == nullptr) d->renderer_ = SDL_CreateRenderer(d->window_, -1, 0);
        if (d->renderer_ == nullptr) d->renderer_ = SDL_CreateRenderer(d->window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (d->renderer_ == nullptr) {
        Log::Error(std::string("Cannot create a renderer: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetRenderDrawBlendMode(d->renderer_, SDL_BLENDMODE_BLEND);
    d->painter_ = Painter(d->renderer_);
    ScreenPixels::Attach(d->renderer_, d->surface_, d->window_);
    SDL_RendererInfo info{};
    // Asked of the renderer itself, because the attempt without flags leaves the choice to SDL and
    // may yield a software one.
    if (d->window_ != nullptr && SDL_GetRendererInfo(d->renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0) {
        // A software window is shown only where frames changed. That present is
        // ours, not SDL's, so SDL's stand-in vsync no longer paces: the loop does.
        PresentArea::Watch(d->renderer_, d->window_);
        d->vsync_ = false;
    }
    return d;
}

Display::~Display() {
    // The helpers look their data up by renderer, so they let go while it still exists. The
    // surface is freed after the renderer that draws into it, and the window goes last.
    if (renderer_ != nullptr) {
        ShapeCache::Release(renderer_);
        Damage::Release(renderer_);
        Backdrop::Release(renderer_);
        ScreenPixels::Release(renderer_);
        PresentArea::Release(renderer_);
        SDL_DestroyRenderer(renderer_);
    }
    if (surface_ != nullptr) SDL_FreeSurface(surface_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
}

int Display::PixelWidth() const {
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return w;
}

int Display::PixelHeight() const {
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return h;
}

void Display::Present() {
    // When PresentArea does not show the frame itself, SDL presents all of it.
    if (window_ != nullptr && !PresentArea::Present(renderer_)) SDL_RenderPresent(renderer_);
}

bool Display::SavePng(const std::string& path) const {
    const int w = PixelWidth();
    const int h = PixelHeight();
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (shot == nullptr) return false;
    bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0;
    if (ok) {
        // Frames are opaque: drop stray alpha so viewers show what the player saw.
        SDL_SetSurfaceBlendMode(shot, SDL_BLENDMODE_NONE);
        auto* px = static_cast<Uint32*>(shot->pixels);
        // The pitch is in bytes and may include padding at the end of a row, so rows are stepped
        // by it and not by w.
        const int stride = shot->pitch / 4;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) px[y * stride + x] |= 0xFF000000u;
        }
        // WritePng hands back its error as text, and no text means the file was written.
        const std::string error = WritePng(shot, path);
        if (!error.empty()) Log::Error("Screenshot: " + error);
        ok = error.empty();
    } else {
        Log::Error("Cannot read the screen for " + path + ": " + SDL_GetError());
    }
    SDL_FreeSurface(shot);
    return ok;
}

}  // namespace engine
