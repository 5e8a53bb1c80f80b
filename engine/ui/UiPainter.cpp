/*
 * Turns interface shapes and textures, given in local space with a matrix, into draw calls on one
 * SDL renderer. Triangles gather in a shared batch, while pixel fills and copies go out at once,
 * so the batch is flushed ahead of them to keep the drawing order. Unturned shapes are snapped to
 * pixels and built from fills and cached pictures; triangles serve where no cached picture is
 * available. What is drawn is also noted in Damage with the area it covers.
 */
#include "engine/ui/UiPainter.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Backdrop.h"
#include "engine/render/Damage.h"
#include "engine/render/DrawCalls.h"
#include "engine/render/ShapeCache.h"
#include "engine/render/TextureImages.h"
#include "engine/render/TextureMasks.h"

namespace engine {
namespace {

// The texture coordinates stay zero because the batch is drawn without a texture.
SDL_Vertex V(Vec2 p, Color c) { return SDL_Vertex{{p.x, p.y}, {c.r, c.g, c.b, c.a}, {0.0f, 0.0f}}; }

// The geometric mean of the two axis scales: scales of 2 and -8 give sqrt(16) = 4. The absolute
// value is needed because a matrix that flips y has a negative determinant.
float PixelScale(const Affine2& m) { return std::sqrt(std::fabs(m.a * m.d - m.b * m.c)); }

// A mirrored matrix still passes, as only the off-diagonal terms count; a quarter turn does not.
bool AxisAligned(const Affine2& m) { return std::fabs(m.b) < 1e-4f && std::fabs(m.c) < 1e-4f; }

// The local rectangle on screen, snapped to whole pixels.
SDL_Rect PixelRect(const Affine2& m, const Rect& r) {
    const Vec2 p0 = m.Apply({r.x, r.y});
    const Vec2 p1 = m.Apply({r.x + r.w, r.y + r.h});
    // Edges are rounded, not the size, so neighbours sharing an edge meet without a gap: x 10.4
    // and width 5.2 become 10 to 16, six pixels wide. A flip swaps the corners, hence min and max.
    const int l = static_cast<int>(std::lround(std::min(p0.x, p1.x)));
    const int t = static_cast<int>(std::lround(std::min(p0.y, p1.y)));
    const int rt = static_cast<int>(std::lround(std::max(p0.x, p1.x)));
    const int b = static_cast<int>(std::lround(std::max(p0.y, p1.y)));
    return {l, t, rt - l, b - t};
}

int Segments(float pixelRadius, float span) {
    // The count grows with the root of the radius: 16 pixels give 16 segments for a full circle
    // and 4 for a quarter.
    const int full = std::clamp(static_cast<int>(std::sqrt(std::max(pixelRadius, 1.0f)) * 4.0f), 8, 96);
    return std::max(2, static_cast<int>(std::ceil(static_cast<float>(full) * span / (2.0f * Pi))));
}

}  // namespace

// Call this before adding vertices or taking a base index: it may flush, which empties the batch
// and restarts its indices at zero.
void UiPainter::Reserve(Color color) {
    // Opaque shapes draw without blending (cheaper on the software renderer);
    // a batch holds one kind only.
    const bool blends = color.a != 255;
    if (!vertices_.empty() && blends != batchBlends_) Flush();
    batchBlends_ = blends;
}

void UiPainter::FillPixels(const SDL_Rect& r, Color color, Uint8 fade) {
    if (r.w <= 0 || r.h <= 0 || color.a == 0 || fade == 0) return;
    Flush();  // keeps the drawing order with batched triangles
    // Rounds to nearest, and a fade of 255 leaves the alpha as it was; alpha 200 at fade 128
    // becomes 100.
    color.a = static_cast<Uint8>((color.a * fade + 127) / 255);
    if (color.a != 255 && DrawCalls::BlendFill(renderer_, r, color)) {
        // A translucent fill (a dim, a shadow) blended straight into the software screen.
        Damage::Note(renderer_, r);
        return;
    }
    SDL_SetRenderDrawBlendMode(renderer_, color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
    DrawCalls::Fill(renderer_, r);
    Damage::Note(renderer_, r);
}

// Draws at once without flushing, so the caller must flush any waiting triangles first.
void UiPainter::CopyTiled(SDL_Texture* flat, Color color, const SDL_Rect& r, Uint8 fade) {
    if (r.w <= 0 || r.h <= 0) return;
    // SDL blends a copy pixel by pixel (and slower still when fading): the same
    // pixels blend straight into the software screen instead.
    if (DrawCalls::BlendTile(renderer_, r, color, fade)) {
        Damage::Note(renderer_, r);
        return;
    }
    // The alpha mod stays on a texture after use, so it is set anew for each strip.
    SDL_SetTextureAlphaMod(flat, fade);
    for (int y = r.y; y < r.y + r.h; y += ShapeCache::FlatSize) {
        for (int x = r.x; x < r.x + r.w; x += ShapeCache::FlatSize) {
            // The last tile of a row or column is cut to what remains, and the source with it, so
            // nothing is scaled.
            const SDL_Rect part{x, y, std::min(ShapeCache::FlatSize, r.x + r.w - x), std::min(ShapeCache::FlatSize, r.y + r.h - y)};
            const SDL_Rect src{0, 0, part.w, part.h};
            DrawCalls::Copy(renderer_, flat, &src, &part);
        }
    }
    Damage::Note(renderer_, r);
}

void UiPainter::Flush() {
    if (vertices_.empty()) return;
    // Geometry without a texture blends by the renderer's draw mode, which the pixel fills also
    // change, so it is set at every flush.
    SDL_SetRenderDrawBlendMode(renderer_, batchBlends_ ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    DrawCalls::Geometry(renderer_, nullptr, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                        static_cast<int>(indices_.size()));
    Damage::Note(renderer_, vertices_);
    // Cleared only after Damage has read the vertices.
    vertices_.clear();
    indices_.clear();
}

void UiPainter::BackdropHere() {
    // Waiting triangles belong to the picture behind, so they must be on screen first.
    Flush();
    Backdrop::Here(renderer_);
}

void UiPainter::SetClip(const std::optional<Rect>& clip) {
    // Triangles already batched belong under the old clip and must be drawn before it changes.
    Flush();
    clip_ = clip;
    if (clip) {
        const SDL_Rect r{static_cast<int>(std::floor(clip->x)), static_cast<int>(std::floor(clip->y)),
                         static_cast<int>(std::ceil(clip->w)), static_cast<int>(std::ceil(clip->h))};
        SDL_RenderSetClipRect(renderer_, &r);
    } else {
        SDL_RenderSetClipRect(renderer_, nullptr);
    }
}

// Adds the centre, then segments + 1 rim points, so rim point i sits at base + 1 + i. Two segments
// give the triangles (0, 1, 2) and (0, 2, 3) from base. Angles are in radians, and Reserve must
// have been called for the colour.
void UiPainter::Fan(const Affine2& m, Vec2 center, float radius, float from, float to, Color color, int segments) {
    const int base = static_cast<int>(vertices_.size());
    vertices_.push_back(V(m.Apply(center), color));
    for (int i = 0; i <= segments; ++i) {
        const float a = from + (to - from) * static_cast<float>(i) / static_cast<float>(segments);
        vertices_.push_back(V(m.Apply({center.x + std::cos(a) * radius, center.y + std::sin(a) * radius}), color));
        if (i > 0) indices_.insert(indices_.end(), {base, base + i, base + i + 1});
    }
}

// Tries the cheapest way first: pixel strips with cached corners when unturned, then a cached
// turned picture, then triangles through the matrix.
void UiPainter::FillRoundedRect(const Affine2& m, const Rect& r, float radius, Color color, float fade) {
    const auto mod = static_cast<Uint8>(Clamp01(fade) * 255.0f + 0.5f);
    if (color.a == 0 || mod == 0 || r.w <= 0.0f || r.h <= 0.0f) return;
    // Drawn as triangles, the colour carries the fade.
    const Color faded = color.WithAlpha(static_cast<float>(color.a) * static_cast<float>(mod) / (255.0f * 255.0f));
    // Beyond half the shorter side the corners would overlap: a 100 x 40 rectangle with radius 50
    // gets 20, a pill.
    radius = std::clamp(radius, 0.0f, std::min(r.w, r.h) * 0.5f);
    if (AxisAligned(m)) {
        const SDL_Rect px = PixelRect(m, r);
        // Capped again in pixels, since snapping can shrink the rectangle: 15 pixels of height
        // allow a radius of 7, leaving a middle strip one pixel high.
        const int rad = std::min(static_cast<int>(std::lround(radius * std::min(std::fabs(m.a), std::fabs(m.d)))),
                                 std::min(px.w, px.h) / 2);
        if (rad < 1) {
            FillPixels(px, color, mod);
            return;
        }
        ShapeCache& cache = ShapeCache::For(renderer_);
        // Strips and corners never overlap, so a translucent colour blends once per pixel. For 100
        // x 40 with radius 10 they are 80 x 10, 100 x 20 and 80 x 10, plus four 10 x 10 corners.
        const SDL_Rect strips[3] = {{px.x + rad, px.y, px.w - 2 * rad, rad},
                                    {px.x, px.y + rad, px.w, px.h - 2 * rad},
                                    {px.x + rad, px.y + px.h - rad, px.w - 2 * rad, rad}};
        // See-through strips blend as the corners do, from a copy of the same baked
        // colour: a fill blends a shade apart (a lighter line through a round face).
        // Drawn before the disc is fetched, so making the disc cannot evict the tile in use.
        SDL_Texture* flat = color.a != 255 ? cache.Flat(color) : nullptr;
        if (flat != nullptr) Flush();
        for (const SDL_Rect& strip : strips) {
            if (flat != nullptr) CopyTiled(flat, color, strip, mod);
            else FillPixels(strip, color, mod);
        }
        if (SDL_Texture* disc = cache.Disc(rad, color)) {
            // The four corners are the four quarters of one cached disc, blended
            // from its mask straight into the software screen where it can be reached.
            Flush();
            const std::shared_ptr<const TextureMask> mask = cache.DiscMask(rad, color);
            SDL_SetTextureAlphaMod(disc, mod);
            // Quarters and corners are listed in the same order, as the loop pairs them by index.
            const SDL_Rect quarters[4] = {{0, 0, rad, rad}, {rad, 0, rad, rad}, {0, rad, rad, rad}, {rad, rad, rad, rad}};
            const SDL_Rect corners[4] = {{px.x, px.y, rad, rad},
                                         {px.x + px.w - rad, px.y, rad, rad},
                                         {px.x, px.y + px.h - rad, rad, rad},
                                         {px.x + px.w - rad, px.y + px.h - rad, rad, rad}};
            for (int i = 0; i < 4; ++i) {
                if (!DrawCalls::BlendShape(renderer_, disc, mask, {quarters[i].x, quarters[i].y}, corners[i], color, mod)) {
                    DrawCalls::Copy(renderer_, disc, &quarters[i], &corners[i]);
                }
            }
            Damage::Note(renderer_, px);
            return;
        }
        // No disc was available: the strips are already drawn, so only the corners are added as
        // fans, in pixels and hence with the identity matrix.
        color = faded;
        Reserve(color);
        const Affine2 id{};
        const auto fr = static_cast<float>(rad);
        const float l = static_cast<float>(px.x) + fr, t = static_cast<float>(px.y) + fr;
        const float rr = static_cast<float>(px.x + px.w) - fr, b = static_cast<float>(px.y + px.h) - fr;
        const int n = Segments(fr, 0.5f * Pi);
        // With y down, a negative sine points up, so Pi to 1.5 Pi is the upper left corner.
        Fan(id, {l, t}, fr, Pi, 1.5f * Pi, color, n);
        Fan(id, {rr, t}, fr, 1.5f * Pi, 2.0f * Pi, color, n);
        Fan(id, {rr, b}, fr, 0.0f, 0.5f * Pi, color, n);
        Fan(id, {l, b}, fr, 0.5f * Pi, Pi, color, n);
        return;
    }
    if (DrawTurned(m, r, radius, color, mod)) return;
    color = faded;
    Reserve(color);
    const float l = r.x, b = r.y, rt = r.x + r.w, t = r.y + r.h;
    auto quad = [&](float x0, float y0, float x1, float y1) {
        const int base = static_cast<int>(vertices_.size());
        vertices_.push_back(V(m.Apply({x0, y0}), color));
        vertices_.push_back(V(m.Apply({x1, y0}), color));
        vertices_.push_back(V(m.Apply({x1, y1}), color));
        vertices_.push_back(V(m.Apply({x0, y1}), color));
        indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    };
    const float pixelRadius = radius * PixelScale(m);
    // A corner under half a pixel would not show, so one quad is enough.
    if (pixelRadius < 0.5f) {
        quad(l, b, rt, t);
        return;
    }
    quad(l + radius, b, rt - radius, t);
    // When the corners take up the whole height, no side strips are left to fill.
    if (t - b > 2.0f * radius) {
        quad(l, b + radius, l + radius, t - radius);
        quad(rt - radius, b + radius, rt, t - radius);
    }
    const int n = Segments(pixelRadius, 0.5f * Pi);
    // Local y points up here, so the first quarter is the upper right corner, unlike in the pixel
    // fans above.
    Fan(m, {rt - radius, t - radius}, radius, 0.0f, 0.5f * Pi, color, n);
    Fan(m, {l + radius, t - radius}, radius, 0.5f * Pi, Pi, color, n);
    Fan(m, {l + radius, b + radius}, radius, Pi, 1.5f * Pi, color, n);
    Fan(m, {rt - radius, b + radius}, radius, 1.5f * Pi, 2.0f * Pi, color, n);
}

bool UiPainter::DrawTurned(const Affine2& m, const Rect& r, float radius, Color color, Uint8 fade) {
    // The lengths of the matrix's two axes give the size on screen whatever the turn.
    const float sx = std::sqrt(m.a * m.a + m.b * m.b);
    const float sy = std::sqrt(m.c * m.c + m.d * m.d);
    // On screen (y down) the local x axis points along (a, b): that is a turn of atan2(-b, a).
    const float degrees = std::atan2(-m.b, m.a) * Rad2Deg;
    SDL_Point size{0, 0};
    SDL_Texture* t = ShapeCache::For(renderer_).TurnedRoundedRect(r.w * sx, r.h * sy, radius * PixelScale(m), degrees, color, size);
    // Returns before flushing or drawing, so the caller can still draw the shape as triangles.
    if (t == nullptr) return false;
    Flush();
    // The picture has its own size, filled in by the cache, so it is placed by the shape's centre,
    // not by a corner.
    const Vec2 c = m.Apply({r.x + r.w * 0.5f, r.y + r.h * 0.5f});
    const SDL_Rect dst{static_cast<int>(std::lround(c.x - static_cast<float>(size.x) * 0.5f)),
                       static_cast<int>(std::lround(c.y - static_cast<float>(size.y) * 0.5f)), size.x, size.y};
    SDL_SetTextureAlphaMod(t, fade);
    DrawCalls::Copy(renderer_, t, nullptr, &dst);
    Damage::Note(renderer_, dst);
    return true;
}

void UiPainter::FillGradient(const Affine2& m, const Rect& r, Color top, Color bottom) {
    if (r.w <= 0.0f || r.h <= 0.0f) return;
    // Bands run from the top of the screen down, which matches the local top only when the matrix
    // flips y.
    if (AxisAligned(m) && m.d < 0.0f) {
        // Bands, one per step of the colour that changes most.
        const SDL_Rect px = PixelRect(m, r);
        // A largest channel difference of 200 asks for 201 bands, but a rectangle 40 pixels high
        // gets 40, one per row.
        const int steps = std::max({std::abs(top.r - bottom.r), std::abs(top.g - bottom.g), std::abs(top.b - bottom.b),
                                    std::abs(top.a - bottom.a)}) + 1;
        const int bands = std::clamp(steps, 1, std::max(1, px.h));
        for (int i = 0; i < bands; ++i) {
            // Each band ends where the next begins, so rounding leaves no gap: 10 pixels in 3
            // bands split at 3 and 6.
            const int y0 = px.y + px.h * i / bands;
            const int y1 = px.y + px.h * (i + 1) / bands;
            // The colour is taken at the band's middle: four bands sample at 0.125, 0.375, 0.625
            // and 0.875.
            FillPixels({px.x, y0, px.w, y1 - y0},
                       Color::Lerp(top, bottom, (static_cast<float>(i) + 0.5f) / static_cast<float>(bands)));
        }
        return;
    }
    // One translucent end is enough to need blending, so the batch is chosen by that end.
    const Color probe = top.a != 255 ? top : bottom;
    Reserve(probe);
    const int base = static_cast<int>(vertices_.size());
    vertices_.push_back(V(m.Apply({r.x, r.y}), bottom));
    vertices_.push_back(V(m.Apply({r.x + r.w, r.y}), bottom));
    vertices_.push_back(V(m.Apply({r.x + r.w, r.y + r.h}), top));
    vertices_.push_back(V(m.Apply({r.x, r.y + r.h}), top));
    indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void UiPainter::FillCircle(const Affine2& m, Vec2 center, float radius, Color color) {
    if (color.a == 0 || radius <= 0.0f) return;
    const int rad = static_cast<int>(std::lround(radius * PixelScale(m)));
    // A disc looks the same at any turn, so the matrix need not be axis aligned; radii below 2
    // pixels go to the fan.
    if (SDL_Texture* disc = rad >= 2 ? ShapeCache::For(renderer_).Disc(rad, color) : nullptr) {
        Flush();
        const Vec2 c = m.Apply(center);
        const SDL_Rect dst{static_cast<int>(std::lround(c.x)) - rad, static_cast<int>(std::lround(c.y)) - rad, 2 * rad, 2 * rad};
        // Rounded rectangles share these discs and leave their fade on them, so full alpha is
        // restored.
        SDL_SetTextureAlphaMod(disc, 255);
        DrawCalls::Copy(renderer_, disc, nullptr, &dst);
        Damage::Note(renderer_, dst);
        return;
    }
    Reserve(color);
    Fan(m, center, radius, 0.0f, 2.0f * Pi, color, Segments(radius * PixelScale(m), 2.0f * Pi));
}

void UiPainter::DrawTexture(SDL_Texture* texture, const Affine2& m, const Rect& r, Color tint) {
    if (texture == nullptr || tint.a == 0) return;
    Flush();
    // Both mods stay on the texture, so each draw sets them, even for a white tint.
    SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(texture, tint.a);
    const Vec2 p0 = m.Apply({r.x, r.y + r.h});  // top-left on screen when not turned
    const Vec2 p1 = m.Apply({r.x + r.w, r.y});
    if (std::fabs(m.b) < 1e-4f && std::fabs(m.c) < 1e-4f) {
        const float x = std::min(p0.x, p1.x);
        const float y = std::min(p0.y, p1.y);
        // Whole pixels: a text drawn at its rendered size stays a 1:1 copy, crisp.
        const SDL_FRect dst{std::round(x), std::round(y), std::round(std::fabs(p1.x - p0.x)), std::round(std::fabs(p1.y - p0.y))};
        // The values are already whole, so the casts lose nothing.
        const SDL_Rect at{static_cast<int>(dst.x), static_cast<int>(dst.y), static_cast<int>(dst.w), static_cast<int>(dst.h)};
        // SDL's copy blends pixel by pixel, slower still scaled: a painted picture blends from its pixels instead.
        if (auto image = TextureImages::Find(texture)) {
            if (DrawCalls::BlendImage(renderer_, texture, std::move(image), at, tint)) {
                Damage::Note(renderer_, at);
                return;
            }
        }
        // SDL's copy of a text is slow (slower still scaled or fading): it blends from its mask instead.
        if (auto mask = TextureMasks::Find(texture)) {
            if (DrawCalls::BlendMask(renderer_, texture, std::move(mask), at, tint)) {
                Damage::Note(renderer_, at);
                return;
            }
        }
        // Reached when neither pixels nor a mask were found, or the direct blend declined.
        DrawCalls::Copy(renderer_, texture, nullptr, &dst);
        Damage::Note(renderer_, dst);
        return;
    }
    // Turned: copy at the element's size around its centre, rotated.
    const float sx = std::sqrt(m.a * m.a + m.b * m.b);
    const float sy = std::sqrt(m.c * m.c + m.d * m.d);
    const Vec2 centre = m.Apply({r.x + r.w * 0.5f, r.y + r.h * 0.5f});
    const float w = r.w * sx;
    const float h = r.h * sy;
    // The rectangle is laid out unturned around the centre; the copy then rotates it about its
    // middle.
    const SDL_FRect dst{centre.x - w * 0.5f, centre.y - h * 0.5f, w, h};
    // The matrix flips y, so its x axis turns clockwise on screen for a counter-clockwise rotation.
    const double angle = static_cast<double>(std::atan2(m.b, m.a) * Rad2Deg);
    DrawCalls::CopyTurned(renderer_, texture, nullptr, &dst, angle, nullptr);
    Damage::NoteTurned(renderer_, centre.x, centre.y, w, h);
}

}  // namespace engine
