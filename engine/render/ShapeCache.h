#pragma once
// Soft-edged shapes rendered once into textures and drawn by copy: the
// software renderer blends a blended triangle through a temporary surface of
// its own, so a rounded corner drawn as a fan costs far more than copying
// the same pixels. The colour, its alpha included, is baked in (a tinted or
// alpha-modulated copy is several times slower than a plain one); a fade goes
// through the texture's alpha modulation, so fading makes no new texture. One cache per renderer, bounded in bytes: the least recently used
// textures go first.
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct TextureMask;

class ShapeCache {
public:
    static constexpr std::size_t DefaultBudgetBytes = 8u << 20;
    // A turned shape larger than this (bounding box, pixels) is not cached.
    static constexpr int MaxTurnedArea = 320 * 320;

    struct Stats {
        std::size_t textures = 0;
        std::size_t bytes = 0;
        std::uint64_t made = 0;     // textures rendered since the cache was made
        std::uint64_t evicted = 0;  // dropped to stay in budget
    };

    // The renderer's cache (made on first use); Release drops it with its textures.
    static ShapeCache& For(SDL_Renderer* renderer);
    static void Release(SDL_Renderer* renderer);

    explicit ShapeCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~ShapeCache();
    ShapeCache(const ShapeCache&) = delete;
    ShapeCache& operator=(const ShapeCache&) = delete;

    static constexpr int FlatSize = 128;

    // A FlatSize square of one colour, to tile translucent fills with.
    SDL_Texture* Flat(Color color);
    // A disc of this radius in pixels, 2r x 2r, centred; null if the renderer refuses.
    SDL_Texture* Disc(int radius, Color color);
    // The alpha of that disc's texture, one byte a pixel (made with it), for
    // blending it straight into the screen; null when there is no disc.
    std::shared_ptr<const TextureMask> DiscMask(int radius, Color color);
    // A w x h rounded rectangle with corner radius r (pixels) turned by a
    // whole number of half degrees (counter-clockwise on screen), in a
    // texture of outSize centred on the shape's centre.
    SDL_Texture* TurnedRoundedRect(float w, float h, float radius, float degrees, Color color, SDL_Point& outSize);

    // A convex polygon (pixels, inside w x h, y down) of one colour, soft-edged;
    // id names the polygon and its scale: the caller's picture of it.
    SDL_Texture* Polygon(std::uint64_t id, int w, int h, const std::vector<Vec2>& points, Color color);

    void SetBudget(std::size_t bytes);
    [[nodiscard]] const Stats& GetStats() const { return stats_; }
    void Clear();

private:
    struct Key {
        int kind;
        int a;
        int b;
        int c;
        int angle;
        std::uint32_t argb;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    struct Entry {
        SDL_Texture* texture = nullptr;
        std::size_t bytes = 0;
        std::uint64_t lastUse = 0;
        SDL_Point size{0, 0};
        std::shared_ptr<const TextureMask> mask;  // discs only
    };

    SDL_Texture* Find(const Key& key, SDL_Point* size);
    SDL_Texture* Store(const Key& key, int w, int h, bool keepMask = false);
    void Trim();

    SDL_Renderer* renderer_;
    std::unordered_map<Key, Entry, KeyHash> entries_;
    std::vector<std::uint32_t> pixels_;  // reused while rendering a shape
    std::size_t budget_ = DefaultBudgetBytes;
    std::uint64_t clock_ = 0;
    Stats stats_;
};

}  // namespace engine
