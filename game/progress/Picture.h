#pragma once
// A picture drawn in code: painted once, on first use, into an off-screen
// surface that belongs to no renderer. Copies of a record share one Picture,
// so menus rebuilt at every scene load reuse what was drawn; whoever shows it
// makes (and owns) a texture from the surface, as Text owns its texture.
// Painting is lazy and unsynchronised: use a picture from one thread.
#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/render/Painter.h"

namespace game {

class Picture {
public:
    // Paints in pixel coordinates (y down) on a transparent picture of the final size.
    using Painting = std::function<void(engine::Painter& painter, float width, float height)>;

    // supersample: the painting is drawn this many times larger and averaged
    // down, which smooths the edges of shapes (1 = no smoothing). opaque: the
    // painting covers every pixel itself, so the picture is not cleared first.
    Picture(int width, int height, Painting painting, int supersample = 2, bool opaque = false);
    // A smaller copy of another picture, 1/factor of its size, averaged down
    // from its pixels when first needed (painting the source if it is not yet).
    Picture(const std::shared_ptr<Picture>& source, int factor);
    ~Picture();
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    [[nodiscard]] int Width() const { return width_; }
    [[nodiscard]] int Height() const { return height_; }
    [[nodiscard]] bool Painted() const { return surface_ != nullptr; }
    // Painted, or its painting failed (it is tried again only when used).
    [[nodiscard]] bool Tried() const { return tried_ || Painted(); }

    // The painted pixels (ARGB8888, straight alpha); paints on first call. Null when SDL refused a surface.
    SDL_Surface* Surface();
    // A new texture of the picture for this renderer, owned by the caller; null on failure.
    [[nodiscard]] SDL_Texture* MakeTexture(SDL_Renderer* renderer);
    // Empty on success, else what went wrong.
    [[nodiscard]] std::string SavePng(const std::string& file);
    // Paints from this kept file when it holds this version at this size,
    // else paints and keeps the result there. Set before first use.
    void KeepIn(std::filesystem::path file, std::uint32_t version);

private:
    void Paint();

    int width_;
    int height_;
    int supersample_;
    bool opaque_ = false;
    Painting painting_;
    std::shared_ptr<Picture> source_;
    std::filesystem::path keptFile_;
    std::uint32_t keptVersion_ = 0;
    SDL_Surface* surface_ = nullptr;
    bool tried_ = false;
};

using PicturePtr = std::shared_ptr<Picture>;

}  // namespace game
