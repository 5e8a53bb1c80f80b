#include "engine/render/ScreenPixels.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <type_traits>
#include <vector>

#include "engine/render/PixelBlend.h"
#include "engine/render/TextureImages.h"
#include "engine/render/TextureMasks.h"

namespace engine {
namespace {

// When window is set it wins over surface, because Surface then asks the window for its pixels.
struct Target {
    SDL_Surface* surface = nullptr;
    SDL_Window* window = nullptr;
};

// Never destroyed: a display kept in a static may be released after the end of main.
std::map<SDL_Renderer*, Target>& Targets() {
    static auto* targets = new std::map<SDL_Renderer*, Target>();
    return *targets;
}

}  // namespace

void ScreenPixels::Attach(SDL_Renderer* renderer, SDL_Surface* surface, SDL_Window* window) {
    SDL_RendererInfo info{};
    // Other renderers are left out of the map, so Surface finds nothing for them and the drawing
    // calls return false.
    if (renderer == nullptr || SDL_GetRendererInfo(renderer, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE) == 0) return;
    Targets()[renderer] = {surface, window};
}

void ScreenPixels::Release(SDL_Renderer* renderer) { Targets().erase(renderer); }

SDL_Surface* ScreenPixels::Surface(SDL_Renderer* renderer) {
    auto it = Targets().find(renderer);
    // While a render target is set, drawing belongs in that texture and not on the screen.
    if (it == Targets().end() || SDL_GetRenderTarget(renderer) != nullptr) return nullptr;
    SDL_Surface* s = it->second.surface;
    // Resizing a window invalidates its surface, so the pointer is fetched at each use and not
    // kept.
    if (it->second.window != nullptr) s = SDL_GetWindowSurface(it->second.window);
    // The code below packs red at bit 16, green at bit 8 and blue at bit 0; any other layout is
    // refused.
    if (s == nullptr || s->format->BytesPerPixel != 4 || s->format->Rmask != 0x00FF0000u || s->format->Gmask != 0x0000FF00u ||
        s->format->Bmask != 0x000000FFu) {
        return nullptr;
    }
    // Drawing coordinates must be the surface's own: no viewport, no scale.
    SDL_Rect viewport;
    SDL_RenderGetViewport(renderer, &viewport);
    float sx = 1.0f;
    float sy = 1.0f;
    SDL_RenderGetScale(renderer, &sx, &sy);
    if (viewport.x != 0 || viewport.y != 0 || viewport.w != s->w || viewport.h != s->h || sx != 1.0f || sy != 1.0f) return nullptr;
    return s;
}

namespace {

// The screen's pixels for drawing into r: clipped to the renderer's clip (when
// asked) and the screen, SDL's queued drawing flushed first so the order of
// drawing holds, and the surface locked while this lives.
class ScreenArea {
public:
    // Ends in one of three states: unreachable (no surface, or the lock failed), reachable but not
    // open (clipped to nothing), or open, with area_ cut to the clip and the screen. Clipping
    // comes first so that an empty area costs neither a flush nor a lock.
    ScreenArea(SDL_Renderer* renderer, const SDL_Rect& r, bool clipped) : surface_(ScreenPixels::Surface(renderer)), area_(r) {
        if (surface_ == nullptr) return;
        reachable_ = true;
        if (clipped && SDL_RenderIsClipEnabled(renderer) == SDL_TRUE) {
            SDL_Rect clip;
            SDL_RenderGetClipRect(renderer, &clip);
            if (SDL_IntersectRect(&area_, &clip, &area_) == SDL_FALSE) return;
        }
        const SDL_Rect whole{0, 0, surface_->w, surface_->h};
        if (SDL_IntersectRect(&area_, &whole, &area_) == SDL_FALSE) return;
        SDL_RenderFlush(renderer);
        if (SDL_MUSTLOCK(surface_) && SDL_LockSurface(surface_) != 0) {
            reachable_ = false;
            return;
        }
        // Set even when the surface needs no lock, since Open reads it; the destructor therefore
        // asks SDL_MUSTLOCK again.
        locked_ = true;
    }
    ~ScreenArea() {
        if (locked_ && SDL_MUSTLOCK(surface_)) SDL_UnlockSurface(surface_);
    }
    ScreenArea(const ScreenArea&) = delete;
    ScreenArea& operator=(const ScreenArea&) = delete;

    // False when the screen's pixels cannot be reached (nothing was drawn).
    [[nodiscard]] bool Reachable() const { return reachable_; }
    // Something to draw: reachable and the area not empty.
    [[nodiscard]] bool Open() const { return locked_; }
    [[nodiscard]] const SDL_Rect& Area() const { return area_; }
    [[nodiscard]] std::uint32_t* Row(int y) const {
        // The pitch counts bytes, so the row offset is added before the cast to pixels.
        return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface_->pixels) + y * surface_->pitch);
    }

private:
    SDL_Surface* surface_;
    SDL_Rect area_;
    bool reachable_ = false;
    bool locked_ = false;
};

// Calls kernel once for each visible row with the first pixel inside the clipped area and the
// number of pixels, so a kernel needs no clipping of its own.
template <typename Kernel>
bool OverArea(SDL_Renderer* renderer, const SDL_Rect& r, Kernel&& kernel) {
    const ScreenArea screen(renderer, r, true);
    if (screen.Open()) {
        const SDL_Rect& a = screen.Area();
        for (int y = a.y; y < a.y + a.h; ++y) kernel(screen.Row(y) + a.x, a.w);
    }
    return screen.Reachable();
}

}  // namespace

bool ScreenPixels::BlendFill(SDL_Renderer* renderer, const SDL_Rect& r, Color color) {
    return OverArea(renderer, r, [&](std::uint32_t* row, int n) { PixelBlend::Over(row, n, color); });
}

bool ScreenPixels::FadedFill(SDL_Renderer* renderer, const SDL_Rect& r, Color color, std::uint8_t fade) {
    if (fade == 255) return OverArea(renderer, r, [&](std::uint32_t* row, int n) { PixelBlend::Tile(row, n, color); });
    return OverArea(renderer, r, [&](std::uint32_t* row, int n) { PixelBlend::Faded(row, n, color, fade); });
}

bool ScreenPixels::BlendShape(SDL_Renderer* renderer, const TextureMask& mask, SDL_Point from, const SDL_Rect& dst, Color color,
                              std::uint8_t fade) {
    // Only what the mask holds is drawn, as SDL clips a source rectangle to its texture.
    SDL_Rect part{dst.x, dst.y, std::min(dst.w, mask.width - from.x), std::min(dst.h, mask.height - from.y)};
    if (from.x < 0 || from.y < 0 || part.w <= 0 || part.h <= 0 || fade == 0) return Surface(renderer) != nullptr;
    const ScreenArea screen(renderer, part, true);
    if (!screen.Open()) return screen.Reachable();
    const SDL_Rect& a = screen.Area();
    for (int y = a.y; y < a.y + a.h; ++y) {
        const std::uint8_t* alpha = mask.alpha.data() + static_cast<std::size_t>(from.y + y - dst.y) * static_cast<std::size_t>(mask.width) +
                                    (from.x + a.x - dst.x);
        PixelBlend::Shape(screen.Row(y) + a.x, alpha, a.w, color, fade);
    }
    return true;
}

namespace {

// Rows between the screen and an image whose top left lies at origin on it:
// from a read-only image to the screen, from the screen into a writable one.
template <typename Pixel>
bool CopyRows(SDL_Renderer* renderer, Pixel* image, int stride, SDL_Point origin, const SDL_Rect& area) {
    // The renderer's clip rectangle is ignored here; only the screen's edges cut the area.
    const ScreenArea screen(renderer, area, false);
    if (screen.Open()) {
        const SDL_Rect& a = screen.Area();
        const auto bytes = static_cast<std::size_t>(a.w) * 4;
        for (int y = a.y; y < a.y + a.h; ++y) {
            // With origin (10, 20), screen pixel (15, 22) is image pixel 2 * stride + 5. Nothing
            // checks the image's own bounds, so the caller must keep the on-screen part of area
            // within it.
            Pixel* kept = image + static_cast<std::ptrdiff_t>(y - origin.y) * stride + (a.x - origin.x);
            if constexpr (std::is_const_v<Pixel>) std::memcpy(screen.Row(y) + a.x, kept, bytes);
            else std::memcpy(kept, screen.Row(y) + a.x, bytes);
        }
    }
    return screen.Reachable();
}

}  // namespace

bool ScreenPixels::Put(SDL_Renderer* renderer, const std::uint32_t* image, int stride, SDL_Point origin, const SDL_Rect& area) {
    return CopyRows(renderer, image, stride, origin, area);
}

bool ScreenPixels::PutBlended(SDL_Renderer* renderer, const std::uint32_t* image, int stride, const SDL_Rect& area, Color color) {
    const ScreenArea screen(renderer, area, false);
    if (screen.Open()) {
        const SDL_Rect& a = screen.Area();
        for (int y = a.y; y < a.y + a.h; ++y) {
            PixelBlend::OverFrom(screen.Row(y) + a.x, image + static_cast<std::ptrdiff_t>(y) * stride + a.x, a.w, color);
        }
    }
    return screen.Reachable();
}

bool ScreenPixels::Take(SDL_Renderer* renderer, std::uint32_t* image, int stride, SDL_Point origin, const SDL_Rect& area) {
    return CopyRows(renderer, image, stride, origin, area);
}

bool ScreenPixels::BlendMask(SDL_Renderer* renderer, const TextureMask& mask, const SDL_Rect& dst, Color tint) {
    if (dst.w <= 0 || dst.h <= 0 || mask.width <= 0 || mask.height <= 0 || tint.a == 0) return Surface(renderer) != nullptr;
    const ScreenArea screen(renderer, dst, true);
    if (!screen.Open()) return screen.Reachable();
    const SDL_Rect& area = screen.Area();
    if (dst.w == mask.width && dst.h == mask.height) {
        // At its size SDL copies the white texture as any picture: through the
        // image kernels, the plain blend when the tint changes nothing.
        const bool modulated = tint.r != 255 || tint.g != 255 || tint.b != 255 || tint.a != 255;
        std::uint32_t pixels[64];
        for (int y = area.y; y < area.y + area.h; ++y) {
            const std::uint8_t* from = mask.alpha.data() + static_cast<std::size_t>(y - dst.y) * static_cast<std::size_t>(mask.width) +
                                       static_cast<std::size_t>(area.x - dst.x);
            std::uint32_t* row = screen.Row(y) + area.x;
            for (int done = 0; done < area.w; done += 64) {
                const int n = std::min(64, area.w - done);
                for (int i = 0; i < n; ++i) pixels[i] = (static_cast<std::uint32_t>(from[done + i]) << 24) | 0x00FFFFFFu;
                if (modulated) PixelBlend::ImageModulated(row + done, pixels, n, tint);
                else PixelBlend::Image(row + done, pixels, n);
            }
        }
        return true;
    }
    // Sampled as SDL's scaled copies sample: 16.16 steps from half a step in.
    const std::uint32_t incX = (static_cast<std::uint32_t>(mask.width) << 16) / static_cast<std::uint32_t>(dst.w);
    const std::uint32_t incY = (static_cast<std::uint32_t>(mask.height) << 16) / static_cast<std::uint32_t>(dst.h);
    // The source is white: sampled a row piece at a time into pixels, then
    // blended by the same kernel as a tinted picture (SDL's modulate + blend).
    std::uint32_t pixels[64];
    for (int y = area.y; y < area.y + area.h; ++y) {
        const std::uint32_t sy = std::min<std::uint32_t>((incY / 2 + static_cast<std::uint32_t>(y - dst.y) * incY) >> 16,
                                                         static_cast<std::uint32_t>(mask.height - 1));
        const std::uint8_t* from = mask.alpha.data() + static_cast<std::size_t>(sy) * static_cast<std::size_t>(mask.width);
        std::uint32_t* row = screen.Row(y) + area.x;
        std::uint32_t pos = incX / 2 + static_cast<std::uint32_t>(area.x - dst.x) * incX;
        for (int done = 0; done < area.w; done += 64) {
            const int n = std::min(64, area.w - done);
            std::uint32_t any = 0;
            for (int i = 0; i < n; ++i, pos += incX) {
                const std::uint32_t a = from[std::min<std::uint32_t>(pos >> 16, static_cast<std::uint32_t>(mask.width - 1))];
                any |= a;
                pixels[i] = (a << 24) | 0x00FFFFFFu;
            }
            if (any != 0) PixelBlend::ImageModulated(row + done, pixels, n, tint);
        }
    }
    return true;
}

namespace {

// Where SDL's scaled copy (of src onto dst, inside the screen) ends up once
// clipped to clip: SDL moves both edges in floating point and rounds, so a
// clipped copy samples its source afresh rather than cutting the unclipped one.
bool ScaledClip(const SDL_Rect& clip, SDL_Rect& src, SDL_Rect& dst) {
    const double scaleW = static_cast<double>(dst.w) / src.w;
    const double scaleH = static_cast<double>(dst.h) / src.h;
    double dx0 = dst.x - clip.x;
    double dy0 = dst.y - clip.y;
    double dx1 = dx0 + dst.w;
    double dy1 = dy0 + dst.h;
    double sx0 = src.x;
    double sy0 = src.y;
    double sx1 = sx0 + src.w;
    double sy1 = sy0 + src.h;
    if (dx0 < 0) {
        sx0 -= dx0 / scaleW;
        dx0 = 0;
    }
    if (dx1 > clip.w) {
        sx1 -= (dx1 - clip.w) / scaleW;
        dx1 = clip.w;
    }
    if (dy0 < 0) {
        sy0 -= dy0 / scaleH;
        dy0 = 0;
    }
    if (dy1 > clip.h) {
        sy1 -= (dy1 - clip.h) / scaleH;
        dy1 = clip.h;
    }
    dx0 += clip.x;
    dx1 += clip.x;
    dy0 += clip.y;
    dy1 += clip.y;
    const SDL_Rect whole = src;
    src = {static_cast<int>(std::round(sx0)), static_cast<int>(std::round(sy0)), static_cast<int>(std::round(sx1 - sx0)),
           static_cast<int>(std::round(sy1 - sy0))};
    dst = {static_cast<int>(std::round(dx0)), static_cast<int>(std::round(dy0)), static_cast<int>(std::round(dx1 - dx0)),
           static_cast<int>(std::round(dy1 - dy0))};
    return SDL_IntersectRect(&whole, &src, &src) == SDL_TRUE && SDL_IntersectRect(&clip, &dst, &dst) == SDL_TRUE;
}

// Rows of src (scaled to dst) sampled as SDL samples them, 16.16 steps from
// half a step in, into the screen's area (inside dst) through kernel.
template <typename Kernel>
void SampledRows(const ScreenArea& screen, const TextureImage& image, const SDL_Rect& src, const SDL_Rect& dst, Kernel&& kernel) {
    thread_local std::vector<std::uint32_t> row;
    thread_local std::vector<std::uint32_t> columns;  // the source column of each screen column, the same for every row
    const SDL_Rect& area = screen.Area();
    row.resize(static_cast<std::size_t>(area.w));
    columns.resize(static_cast<std::size_t>(area.w));
    const std::uint32_t incX = (static_cast<std::uint32_t>(src.w) << 16) / static_cast<std::uint32_t>(dst.w);
    const std::uint32_t incY = (static_cast<std::uint32_t>(src.h) << 16) / static_cast<std::uint32_t>(dst.h);
    const auto lastX = static_cast<std::uint32_t>(src.w - 1);
    const auto lastY = static_cast<std::uint32_t>(src.h - 1);
    std::uint32_t pos = incX / 2 + static_cast<std::uint32_t>(area.x - dst.x) * incX;
    for (int i = 0; i < area.w; ++i, pos += incX) columns[static_cast<std::size_t>(i)] = std::min(pos >> 16, lastX);
    for (int y = area.y; y < area.y + area.h; ++y) {
        const std::uint32_t sy = std::min((incY / 2 + static_cast<std::uint32_t>(y - dst.y) * incY) >> 16, lastY);
        const std::uint32_t* from = image.pixels + static_cast<std::ptrdiff_t>(src.y + static_cast<int>(sy)) * image.stride + src.x;
        for (std::size_t i = 0; i < row.size(); ++i) row[i] = from[columns[i]];
        kernel(screen.Row(y) + area.x, row.data(), area.w);
    }
}

}  // namespace

bool ScreenPixels::BlendImage(SDL_Renderer* renderer, const TextureImage& image, const SDL_Rect& dst, Color tint) {
    SDL_Surface* s = Surface(renderer);
    if (s == nullptr) return false;
    if (dst.w <= 0 || dst.h <= 0 || image.width <= 0 || image.height <= 0 || tint.a == 0) return true;
    const bool modulated = tint.r != 255 || tint.g != 255 || tint.b != 255 || tint.a != 255;
    auto plain = [](std::uint32_t* row, const std::uint32_t* src, int n) { PixelBlend::Image(row, src, n); };
    auto tinted = [&](std::uint32_t* row, const std::uint32_t* src, int n) { PixelBlend::ImageModulated(row, src, n, tint); };
    if (dst.w == image.width && dst.h == image.height) {
        const ScreenArea screen(renderer, dst, true);
        if (!screen.Open()) return screen.Reachable();
        const SDL_Rect& a = screen.Area();
        for (int y = a.y; y < a.y + a.h; ++y) {
            const std::uint32_t* from = image.pixels + static_cast<std::ptrdiff_t>(y - dst.y) * image.stride + (a.x - dst.x);
            if (modulated) tinted(screen.Row(y) + a.x, from, a.w);
            else plain(screen.Row(y) + a.x, from, a.w);
        }
        return true;
    }
    const SDL_Rect whole{0, 0, image.width, image.height};
    if (dst.x < 0 || dst.y < 0 || dst.x + dst.w > s->w || dst.y + dst.h > s->h) {
        // Past the screen's edge SDL scales into a picture of its own first, then
        // copies that as it is: sampled over the whole of dst, blended plainly.
        const ScreenArea screen(renderer, dst, true);
        if (!screen.Open()) return screen.Reachable();
        if (modulated) SampledRows(screen, image, whole, dst, tinted);
        else SampledRows(screen, image, whole, dst, plain);
        return true;
    }
    SDL_Rect clip{0, 0, s->w, s->h};
    if (SDL_RenderIsClipEnabled(renderer) == SDL_TRUE) {
        SDL_Rect set;
        SDL_RenderGetClipRect(renderer, &set);
        if (SDL_IntersectRect(&clip, &set, &clip) == SDL_FALSE) return true;
    }
    SDL_Rect src = whole;
    SDL_Rect to = dst;
    if (!ScaledClip(clip, src, to) || src.w <= 0 || src.h <= 0) return true;
    const ScreenArea screen(renderer, to, false);
    if (!screen.Open()) return screen.Reachable();
    SampledRows(screen, image, src, to, tinted);
    return true;
}

bool ScreenPixels::BlendRing(SDL_Renderer* renderer, float cx, float cy, float inner, float outer, Color color) {
    // Negated comparisons also catch NaN radii, which would otherwise reach the casts to int.
    if (!(outer > 0.0f) || !(outer > inner)) return Surface(renderer) != nullptr;
    // The two spare pixels make up for rounding the corner down: with cx 10.9 and outer 3 the ring
    // ends at 13.9 and the box covers columns 7 to 14.
    const SDL_Rect box{static_cast<int>(std::floor(cx - outer)), static_cast<int>(std::floor(cy - outer)),
                       static_cast<int>(std::ceil(2.0f * outer)) + 2, static_cast<int>(std::ceil(2.0f * outer)) + 2};
    const ScreenArea screen(renderer, box, true);
    if (!screen.Open()) return screen.Reachable();
    const SDL_Rect& area = screen.Area();
    const float in2 = std::max(inner, 0.0f) * std::max(inner, 0.0f);
    const float out2 = outer * outer;
    // From 2.5 to 5.5 this fills pixels 2, 3 and 4. The open end matters: spans that meet at a
    // point never blend the same pixel twice.
    auto span = [&](std::uint32_t* row, float from, float to) {
        // Pixels whose centre x + 0.5 lies in [from, to), inside the area.
        const int x0 = std::max(area.x, static_cast<int>(std::ceil(from - 0.5f)));
        const int x1 = std::min(area.x + area.w, static_cast<int>(std::ceil(to - 0.5f)));
        if (x1 > x0) PixelBlend::Over(row + x0, x1 - x0, color);
    };
    for (int y = area.y; y < area.y + area.h; ++y) {
        const float dy = static_cast<float>(y) + 0.5f - cy;
        const float d2 = dy * dy;
        // Rows that miss the outer circle are skipped, which also keeps the square root below from
        // a negative argument.
        if (d2 >= out2) continue;
        std::uint32_t* row = screen.Row(y);
        const float xo = std::sqrt(out2 - d2);
        // Rows past the inner radius cross the ring in one piece, nearer rows on both sides of the
        // hole. With radii 3 and 5, a row 4 from the centre gets one span reaching 3 each way. An
        // inner radius of 0 always takes this branch.
        if (d2 >= in2) {
            span(row, cx - xo, cx + xo);
        } else {
            const float xi = std::sqrt(in2 - d2);
            span(row, cx - xo, cx - xi);
            span(row, cx + xi, cx + xo);
        }
    }
    return true;
}

}  // namespace engine
