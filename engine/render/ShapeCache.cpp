/*
 * Rasterises discs, polygons, flat tiles and turned rounded boxes on the CPU and keeps them as
 * textures, one cache per renderer. Each shape method builds a key from whole numbers and asks
 * Find; on a miss it fills the shared pixels_ buffer and hands it to Store, which uploads it and
 * trims old entries to the budget. The cache owns the textures, so a returned pointer lasts only
 * until a later Store, SetBudget, Clear or Release drops it. A device reset empties all the
 * caches, and shapes are drawn again when next asked for.
 */
#include "engine/render/ShapeCache.h"

#include "engine/render/TextureMasks.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

namespace engine {
namespace {

enum Kind { kDisc = 1, kTurned = 2, kFlat = 3, kPolygon = 4 };

// Never destroyed: a display kept in a static may be released after the end of main.
std::map<SDL_Renderer*, std::unique_ptr<ShapeCache>>& Caches() {
    static auto* caches = new std::map<SDL_Renderer*, std::unique_ptr<ShapeCache>>();
    return *caches;
}

// A lost device takes its textures with it.
int WatchDevice(void* /*user*/, SDL_Event* e) {
    if (e->type == SDL_RENDER_DEVICE_RESET) {
        for (auto& [renderer, cache] : Caches()) cache->Clear();
    }
    return 0;
}

// The colour as 0xAARRGGBB.
std::uint32_t Argb(Color c) {
    return (static_cast<std::uint32_t>(c.a) << 24) | (static_cast<std::uint32_t>(c.r) << 16) |
           (static_cast<std::uint32_t>(c.g) << 8) | c.b;
}

// Coverage scales only the alpha; the colour stays unmultiplied, as SDL's blend mode expects.
// Alpha 255 at coverage 0.5 gives 127.5, rounded to 128. Callers may pass coverage outside 0 to 1,
// since it is clamped here.
std::uint32_t Pixel(std::uint32_t argb, float coverage) {
    const float alpha = static_cast<float>(argb >> 24) * std::clamp(coverage, 0.0f, 1.0f);
    return (static_cast<std::uint32_t>(alpha + 0.5f) << 24) | (argb & 0xFFFFFFu);
}

// Signed distance from p to a rounded box of half size (hx, hy) centred on the origin.
float RoundedBoxDistance(float px, float py, float hx, float hy, float r) {
    // The result is negative inside, zero on the outline and positive outside. With half size 10 x
    // 5 and r 2, the point (10, 0) gives qx 2 and qy -3, so 2 + 0 - 2 = 0; the centre gives 0 - 3
    // - 2 = -5.
    const float qx = std::fabs(px) - (hx - r);
    const float qy = std::fabs(py) - (hy - r);
    const float ox = std::max(qx, 0.0f);
    const float oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

}  // namespace

std::size_t ShapeCache::KeyHash::operator()(const Key& k) const {
    std::size_t h = static_cast<std::size_t>(k.kind);
    for (const std::size_t v : {static_cast<std::size_t>(k.a), static_cast<std::size_t>(k.b), static_cast<std::size_t>(k.c),
                                static_cast<std::size_t>(k.angle), static_cast<std::size_t>(k.argb)}) {
        // Multiplying before mixing in the next value makes the order count, so a 40 x 20 box and
        // a 20 x 40 one tend to land apart.
        h = h * 1000003u ^ v;
    }
    return h;
}

ShapeCache& ShapeCache::For(SDL_Renderer* renderer) {
    auto& caches = Caches();
    // One watch serves all the caches: it is added with the first and removed by Release with the
    // last.
    if (caches.empty()) SDL_AddEventWatch(WatchDevice, nullptr);
    auto& slot = caches[renderer];
    if (!slot) slot = std::make_unique<ShapeCache>(renderer);
    return *slot;
}

void ShapeCache::Release(SDL_Renderer* renderer) {
    auto& caches = Caches();
    // Erasing runs the destructor, which destroys the textures, so this must come before the
    // renderer itself is destroyed.
    caches.erase(renderer);
    if (caches.empty()) SDL_DelEventWatch(WatchDevice, nullptr);
}

ShapeCache::~ShapeCache() { Clear(); }

void ShapeCache::Clear() {
    for (auto& [key, e] : entries_) SDL_DestroyTexture(e.texture);
    entries_.clear();
    stats_.textures = 0;
    stats_.bytes = 0;
}

void ShapeCache::SetBudget(std::size_t bytes) {
    budget_ = bytes;
    Trim();
}

SDL_Texture* ShapeCache::Find(const Key& key, SDL_Point* size) {
    auto it = entries_.find(key);
    if (it == entries_.end()) return nullptr;
    // The clock steps on each hit and each store, so no two entries share a lastUse and the newest
    // one equals clock_. Trim relies on this.
    it->second.lastUse = ++clock_;
    if (size != nullptr) *size = it->second.size;
    return it->second.texture;
}

// Expects pixels_ to hold exactly w * h pixels and the key to be absent: replacing an entry would
// leak its texture and count its bytes twice. When SDL cannot create the texture, nothing is
// cached and null is returned.
SDL_Texture* ShapeCache::Store(const Key& key, int w, int h, bool keepMask) {
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (t == nullptr) return nullptr;
    SDL_UpdateTexture(t, nullptr, pixels_.data(), w * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    Entry e;
    e.texture = t;
    e.bytes = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4u;
    if (keepMask) {
        auto mask = std::make_shared<TextureMask>();
        mask->width = w;
        mask->height = h;
        mask->alpha.resize(pixels_.size());
        for (std::size_t i = 0; i < pixels_.size(); ++i) mask->alpha[i] = static_cast<std::uint8_t>(pixels_[i] >> 24);
        // A kept mask counts towards the budget too: a disc of radius 10 has 400 pixels, so 1600
        // bytes of texture plus 400 of mask.
        e.bytes += mask->alpha.size();
        e.mask = std::move(mask);
    }
    e.lastUse = ++clock_;
    e.size = {w, h};
    entries_[key] = e;
    stats_.bytes += e.bytes;
    stats_.textures = entries_.size();
    ++stats_.made;
    Trim();
    return t;
}

void ShapeCache::Trim() {
    // Drops the least recently used entry until the total fits. With a budget of 3000 and three
    // entries of 1600, two go. The last entry stays even when it alone is over budget, so the
    // texture Store is about to return survives.
    while (stats_.bytes > budget_ && entries_.size() > 1) {
        auto oldest = entries_.begin();
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (it->second.lastUse < oldest->second.lastUse) oldest = it;
        }
        if (oldest->second.lastUse == clock_) break;  // the one just made stays
        SDL_DestroyTexture(oldest->second.texture);
        stats_.bytes -= oldest->second.bytes;
        entries_.erase(oldest);
        ++stats_.evicted;
    }
    stats_.textures = entries_.size();
}

SDL_Texture* ShapeCache::Polygon(std::uint64_t id, int w, int h, const std::vector<Vec2>& points, Color color) {
    if (w < 1 || h < 1 || points.size() < 3) return nullptr;
    // The points are not part of the key, so an id must stand for the same outline each time. Its
    // low 62 bits are kept, split into two 31-bit halves that fit non-negative ints.
    const Key key{kPolygon, static_cast<int>(id & 0x7FFFFFFF), static_cast<int>((id >> 31) & 0x7FFFFFFF), w, h, Argb(color)};
    if (SDL_Texture* t = Find(key, nullptr)) return t;
    // Coverage from the distance to the nearest edge line: exact inside and
    // along the edges of a convex polygon, soft by a pixel; the winding does not matter.
    pixels_.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0u);
    float area = 0.0f;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Vec2& p = points[i];
        const Vec2& q = points[(i + 1) % points.size()];
        area += p.x * q.y - q.x * p.y;
    }
    // The sign of the doubled area tells the winding and turns every normal outwards.
    const float sign = area < 0.0f ? -1.0f : 1.0f;
    struct Edge {
        float nx, ny, c;  // outward unit normal; distance = nx * x + ny * y + c
    };
    std::vector<Edge> edges;
    edges.reserve(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Vec2& p = points[i];
        const Vec2& q = points[(i + 1) % points.size()];
        const float dx = q.x - p.x;
        const float dy = q.y - p.y;
        const float len = std::sqrt(dx * dx + dy * dy);
        if (len <= 0.0f) continue;
        // For the square (0,0), (4,0), (4,4), (0,4) the area sum is 32, so sign is 1. Its first
        // edge has dx 4 and dy 0, giving the normal (0, -1), which points out of the top; a point
        // at y = 1 is then at distance -1, inside.
        const float nx = sign * dy / len;
        const float ny = -sign * dx / len;
        edges.push_back({nx, ny, -(nx * p.x + ny * p.y)});
    }
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const float px = static_cast<float>(x) + 0.5f;
            const float py = static_cast<float>(y) + 0.5f;
            float d = -1e9f;
            // The largest distance belongs to the edge the pixel is furthest out from, or nearest
            // to when inside. A pixel centre on an edge gets coverage 0.5, and one half a pixel
            // inside gets 1.
            for (const Edge& e : edges) d = std::max(d, e.nx * px + e.ny * py + e.c);
            if (d < 0.5f) pixels_[static_cast<std::size_t>(y * w + x)] = Pixel(key.argb, 0.5f - d);
        }
    }
    return Store(key, w, h);
}

SDL_Texture* ShapeCache::Flat(Color color) {
    const Key key{kFlat, FlatSize, FlatSize, 0, 0, Argb(color)};
    if (SDL_Texture* t = Find(key, nullptr)) return t;
    pixels_.assign(static_cast<std::size_t>(FlatSize) * FlatSize, key.argb);
    return Store(key, FlatSize, FlatSize);
}

SDL_Texture* ShapeCache::Disc(int radius, Color color) {
    if (radius < 1) return nullptr;
    const Key key{kDisc, radius, 0, 0, 0, Argb(color)};
    if (SDL_Texture* t = Find(key, nullptr)) return t;
    const int size = radius * 2;
    pixels_.assign(static_cast<std::size_t>(size) * static_cast<std::size_t>(size), 0u);
    const auto r = static_cast<float>(radius);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - r;
            const float dy = static_cast<float>(y) + 0.5f - r;
            // The centre lies on a pixel corner, so the disc is symmetric in its even-sized
            // square. At radius 1 all four pixel centres are 0.707 away, giving coverage 0.793.
            pixels_[static_cast<std::size_t>(y * size + x)] = Pixel(key.argb, r - std::sqrt(dx * dx + dy * dy) + 0.5f);
        }
    }
    return Store(key, size, size, true);
}

std::shared_ptr<const TextureMask> ShapeCache::DiscMask(int radius, Color color) {
    // Disc makes the entry or refreshes its lastUse, so the lookup below finds it. The mask is
    // shared, and stays valid for its holder after the entry is evicted, unlike the texture.
    if (Disc(radius, color) == nullptr) return nullptr;
    const auto it = entries_.find(Key{kDisc, radius, 0, 0, 0, Argb(color)});
    return it != entries_.end() ? it->second.mask : nullptr;
}

SDL_Texture* ShapeCache::TurnedRoundedRect(float w, float h, float radius, float degrees, Color color, SDL_Point& outSize) {
    // Whole pixels and half degrees: close enough to see no step, few enough to reuse.
    const int iw = std::max(1, static_cast<int>(std::lround(w)));
    const int ih = std::max(1, static_cast<int>(std::lround(h)));
    const int ir = std::clamp(static_cast<int>(std::lround(radius)), 0, std::min(iw, ih) / 2);
    // Turns are folded into 0 to 719 half degrees so equal angles share a texture: -45.3 degrees
    // becomes -91, then 629, which is 314.5 degrees.
    int half = static_cast<int>(std::lround(degrees * 2.0f)) % 720;
    if (half < 0) half += 720;
    const Key key{kTurned, iw, ih, ir, half, Argb(color)};
    if (SDL_Texture* t = Find(key, &outSize)) return t;
    const float a = static_cast<float>(half) * 0.5f * Deg2Rad;
    const float ca = std::cos(a);
    const float sa = std::sin(a);
    const float fw = static_cast<float>(iw);
    const float fh = static_cast<float>(ih);
    // The bounds of the turned box, plus a pixel on each side for the soft edge. A 40 x 20 box
    // needs 42 x 22 unturned and 45 x 45 at 45 degrees.
    const int bw = static_cast<int>(std::ceil(std::fabs(fw * ca) + std::fabs(fh * sa))) + 2;
    const int bh = static_cast<int>(std::ceil(std::fabs(fw * sa) + std::fabs(fh * ca))) + 2;
    // Too large to cache: the caller gets null, with outSize untouched, and has to draw the shape
    // another way.
    if (bw * bh > MaxTurnedArea) return nullptr;
    pixels_.assign(static_cast<std::size_t>(bw) * static_cast<std::size_t>(bh), 0u);
    const float cx = static_cast<float>(bw) * 0.5f;
    const float cy = static_cast<float>(bh) * 0.5f;
    for (int y = 0; y < bh; ++y) {
        for (int x = 0; x < bw; ++x) {
            // Screen y grows downwards: a counter-clockwise turn on screen.
            const float sx = static_cast<float>(x) + 0.5f - cx;
            const float sy = cy - (static_cast<float>(y) + 0.5f);
            // Turns the pixel back into the box's own axes. At 90 degrees a pixel 10 above the
            // centre maps to lx 10, ly 0, the box's right side.
            const float lx = sx * ca + sy * sa;
            const float ly = -sx * sa + sy * ca;
            const float d = RoundedBoxDistance(lx, ly, fw * 0.5f, fh * 0.5f, static_cast<float>(ir));
            pixels_[static_cast<std::size_t>(y * bw + x)] = Pixel(key.argb, 0.5f - d);
        }
    }
    outSize = {bw, bh};
    return Store(key, bw, bh);
}

}  // namespace engine
