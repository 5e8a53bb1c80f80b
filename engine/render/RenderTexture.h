#pragma once
// An off-screen image the renderer can draw into (thumbnails), then show as a
// texture or write as a PNG.
#include <SDL.h>

#include <memory>
#include <string>

namespace engine {

class RenderTexture {
public:
    // Null, with a log line, when the renderer cannot make one.
    static std::unique_ptr<RenderTexture> Create(SDL_Renderer* renderer, int width, int height);
    ~RenderTexture();
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    [[nodiscard]] SDL_Texture* Texture() const { return texture_; }
    [[nodiscard]] int Width() const { return width_; }
    [[nodiscard]] int Height() const { return height_; }

    // Drawing goes here between Begin and End.
    void Begin();
    void End();
    // The pixels as 0xAARRGGBB, row by row (empty on failure).
    [[nodiscard]] bool ReadPixels(std::uint32_t* out) const;
    bool SavePng(const std::string& path) const;

private:
    RenderTexture() = default;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    SDL_Texture* previous_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace engine
