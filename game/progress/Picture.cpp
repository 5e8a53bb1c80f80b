/*
 * Turns a painting function into pixels, and those pixels into textures or PNG files. Surface() is
 * the gate: while there is no surface it calls Paint, which averages down a source picture, loads
 * the kept file, or runs the painting through a software renderer. Supersampled paintings go to a
 * canvas shared by the thread and are then averaged into the picture's own surface. MakeTexture
 * and SavePng both go through Surface(), so either may set off the painting.
 */
#include "game/progress/Picture.h"


#include <algorithm>
#include <cstdint>
#include <cstring>

#include "engine/render/PngFile.h"
#include "engine/render/ShapeCache.h"
#include "game/core/Dev.h"
#include "game/progress/PictureFile.h"

namespace game {

namespace {

// Box filter of factor f from src (w*f x h*f) into dst (w x h), both ARGB8888.
// Colours are weighted by alpha so transparent pixels do not darken edges.
void Downsample(const SDL_Surface& src, SDL_Surface& dst, int f) {
    const int n = f * f;
    for (int y = 0; y < dst.h; ++y) {
        auto* out = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(dst.pixels) + y * dst.pitch);
        const auto* row0 = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(src.pixels) + y * f * src.pitch);
        const auto* row1 = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(src.pixels) + (y * f + 1) * src.pitch);
        for (int x = 0; x < dst.w; ++x) {
            if (f == 2) {
                // Opaque pixels, the usual case, need no weighting by alpha.
                const std::uint32_t p0 = row0[2 * x];
                const std::uint32_t p1 = row0[2 * x + 1];
                const std::uint32_t p2 = row1[2 * x];
                const std::uint32_t p3 = row1[2 * x + 1];
                if ((p0 | p1 | p2 | p3) >> 24 == 0u) {
                    out[x] = 0;
                    continue;
                }
                // The AND is 0xff when all four pixels are opaque. Red and blue are then summed in
                // one word: four blues plus the rounding reach at most 1022, which fits in ten
                // bits and cannot carry into red. Blues of 10, 11, 11 and 11 give (43 + 2) >> 2 =
                // 11. The masks on the result drop fraction bits that the shift moved below each
                // channel.
                if ((p0 & p1 & p2 & p3) >> 24 == 0xffu) {
                    const std::uint32_t rb = ((p0 & 0xff00ffu) + (p1 & 0xff00ffu) + (p2 & 0xff00ffu) + (p3 & 0xff00ffu) + 0x020002u) >> 2;
                    const std::uint32_t g = ((p0 & 0xff00u) + (p1 & 0xff00u) + (p2 & 0xff00u) + (p3 & 0xff00u) + 0x200u) >> 2;
                    out[x] = 0xff000000u | (rb & 0xff00ffu) | (g & 0xff00u);
                    continue;
                }
            }
            std::uint32_t a = 0;
            std::uint32_t r = 0;
            std::uint32_t g = 0;
            std::uint32_t b = 0;
            for (int sy = 0; sy < f; ++sy) {
                const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(src.pixels) +
                                                                         (y * f + sy) * src.pitch) + x * f;
                for (int sx = 0; sx < f; ++sx) {
                    const std::uint32_t p = row[sx];
                    const std::uint32_t pa = p >> 24;
                    a += pa;
                    r += ((p >> 16) & 0xffu) * pa;
                    g += ((p >> 8) & 0xffu) * pa;
                    b += (p & 0xffu) * pa;
                }
            }
            // The colours are divided by a below, so a block without any alpha has to end here.
            if (a == 0) {
                out[x] = 0;
                continue;
            }
            // Two opaque pixels of red 200 beside two clear ones give a = 510 and r = 102000:
            // alpha becomes (510 + 2) / 4 = 128, and red stays 200 instead of falling to 100.
            const std::uint32_t oa = (a + static_cast<std::uint32_t>(n) / 2) / static_cast<std::uint32_t>(n);
            out[x] = (oa << 24) | ((r / a) << 16) | ((g / a) << 8) | (b / a);
        }
    }
}

// One canvas for every painting on this thread, grown as needed: fresh
// megabytes cost page faults that are dearer than the painting itself.
SDL_Surface* Scratch(int w, int h) {
    struct Canvas {
        SDL_Surface* pixels = nullptr;
        ~Canvas() {
            if (pixels != nullptr) SDL_FreeSurface(pixels);
        }
    };
    // Freed when the thread ends. The next call may replace it or paint over it, so a caller must
    // be done with the result by then.
    thread_local Canvas canvas;
    if (canvas.pixels == nullptr || canvas.pixels->w < w || canvas.pixels->h < h) {
        // Each side grows on its own and does not shrink: 800 x 200 followed by 300 x 600 gives
        // 800 x 600. The surface returned can thus be larger than asked for.
        const int cw = canvas.pixels != nullptr ? std::max(w, canvas.pixels->w) : w;
        const int ch = canvas.pixels != nullptr ? std::max(h, canvas.pixels->h) : h;
        if (canvas.pixels != nullptr) SDL_FreeSurface(canvas.pixels);
        canvas.pixels = SDL_CreateRGBSurfaceWithFormat(0, cw, ch, 32, SDL_PIXELFORMAT_ARGB8888);
    }
    return canvas.pixels;
}

}  // namespace

Picture::Picture(int width, int height, Painting painting, int supersample, bool opaque)
    : width_(std::max(1, width)), height_(std::max(1, height)), supersample_(std::clamp(supersample, 1, 4)),
      opaque_(opaque), painting_(std::move(painting)) {}

// The source must not be null. The division drops the remainder: a source 101 wide at factor 2
// gives 50, and its last column goes unused. The shared pointer keeps the source alive as long as
// this copy.
Picture::Picture(const std::shared_ptr<Picture>& source, int factor)
    : width_(std::max(1, source->Width() / std::max(1, factor))),
      height_(std::max(1, source->Height() / std::max(1, factor))),
      supersample_(std::max(1, factor)),
      source_(source) {}

Picture::~Picture() {
    if (surface_ != nullptr) SDL_FreeSurface(surface_);
}

void Picture::Paint() {
    // Set before any work, so an attempt that fails counts as tried too.
    tried_ = true;
    const int f = supersample_;
    if (source_) {
        SDL_Surface* from = source_->Surface();
        // Sizes are raised to at least 1, so a small source can fall short: 3 pixels wide at
        // factor 4 gives width 1, which needs 4. Averaging would read past the row, so the picture
        // is left without a surface.
        if (from == nullptr || from->w < width_ * f || from->h < height_ * f) return;
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888);
        if (surface_ != nullptr) Downsample(*from, *surface_, f);
        return;
    }
    if (!keptFile_.empty()) {
        surface_ = PictureFile::Load(keptFile_, width_, height_, keptVersion_);
        if (surface_ != nullptr) return;
    }
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface_ == nullptr) {
        Dev::LogError(std::string("Picture: no surface: ") + SDL_GetError());
        return;
    }
    // Without supersampling the painting goes straight into the final surface, and the averaging
    // below is skipped.
    SDL_Surface* scratch = f == 1 ? surface_ : Scratch(width_ * f, height_ * f);
    if (scratch == nullptr) {
        Dev::LogError(std::string("Picture: no surface: ") + SDL_GetError());
        return;
    }
    // A view of the scratch canvas exactly the painting's size.
    SDL_Surface* canvas = scratch == surface_ ? surface_
                                              : SDL_CreateRGBSurfaceWithFormatFrom(scratch->pixels, width_ * f, height_ * f, 32,
                                                                                   scratch->pitch, SDL_PIXELFORMAT_ARGB8888);
    if (canvas == nullptr) {
        Dev::LogError(std::string("Picture: no surface: ") + SDL_GetError());
        return;
    }
    // The shared canvas still holds the previous painting, which would show through wherever this
    // one leaves gaps.
    if (!opaque_) SDL_FillRect(canvas, nullptr, 0);
    if (SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(canvas)) {
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        engine::Painter painter(renderer);
        if (painting_) painting_(painter, static_cast<float>(width_ * f), static_cast<float>(height_ * f));
        // Flushes what the renderer has queued, so the pixels are complete before they are read
        // below.
        SDL_RenderPresent(renderer);
        engine::ShapeCache::Release(renderer);  // a later renderer may reuse its address
        SDL_DestroyRenderer(renderer);
    } else {
        Dev::LogError(std::string("Picture: no renderer: ") + SDL_GetError());
    }
    if (opaque_) {
        // Blending rounds the destination's alpha down a little; an opaque picture is opaque.
        for (int y = 0; y < canvas->h; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(canvas->pixels) + y * canvas->pitch);
            for (int x = 0; x < canvas->w; ++x) row[x] |= 0xff000000u;
        }
    }
    if (canvas != surface_) {
        Downsample(*canvas, *surface_, f);
        // Frees the view alone; the pixels belong to the thread's canvas.
        SDL_FreeSurface(canvas);
    }
    // Best effort: a cache that cannot be written only costs the next start a painting.
    if (!keptFile_.empty()) (void)PictureFile::Save(keptFile_, *surface_, keptVersion_);
}

void Picture::KeepIn(std::filesystem::path file, std::uint32_t version) {
    keptFile_ = std::move(file);
    keptVersion_ = version;
}

// The surface stays the picture's own and is freed with it. After an attempt that left none, the
// next call paints again.
SDL_Surface* Picture::Surface() {
    if (surface_ == nullptr) Paint();
    return surface_;
}

SDL_Texture* Picture::MakeTexture(SDL_Renderer* renderer) {
    if (renderer == nullptr) return nullptr;
    SDL_Surface* surface = Surface();
    if (surface == nullptr) return nullptr;
    // SDL copies the pixels, so the texture no longer depends on the surface afterwards.
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    if (texture == nullptr) {
        Dev::LogError(std::string("Picture: no texture: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return texture;
}

std::string Picture::SavePng(const std::string& file) {
    SDL_Surface* surface = Surface();
    if (surface == nullptr) return "nothing was painted";
    return engine::WritePng(surface, file);
}

}  // namespace game
