/*
 * Wraps an SDL target texture so drawing can be redirected into it and its pixels read back. Begin
 * remembers the current target and End restores it, so the two must be paired on one object.
 * SavePng reads through ReadPixels, which switches targets by itself and needs no Begin. The
 * renderer is borrowed, and must outlive the object.
 */
#include "engine/render/RenderTexture.h"

#include "engine/core/Log.h"
#include "engine/render/DrawCalls.h"
#include "engine/render/PngFile.h"

namespace engine {

std::unique_ptr<RenderTexture> RenderTexture::Create(SDL_Renderer* renderer, int width, int height) {
    if (renderer == nullptr || width <= 0 || height <= 0) {
        Log::Error("Cannot create a render texture of " + std::to_string(width) + "x" + std::to_string(height));
        return nullptr;
    }
    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    if (t == nullptr) {
        Log::Error(std::string("Cannot create a render texture: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    std::unique_ptr<RenderTexture> rt(new RenderTexture());
    rt->renderer_ = renderer;
    rt->texture_ = t;
    rt->width_ = width;
    rt->height_ = height;
    return rt;
}

RenderTexture::~RenderTexture() {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
}

void RenderTexture::Begin() {
    DrawCalls::BeforeTargetChange(renderer_);
    // There is room for one saved target, so a second Begin on this object before End would lose
    // the outer one. Begin and End pairs on different objects can nest.
    previous_ = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, texture_);
}

void RenderTexture::End() {
    SDL_SetRenderTarget(renderer_, previous_);
    DrawCalls::Changed(texture_);
    previous_ = nullptr;
}

bool RenderTexture::ReadPixels(std::uint32_t* out) const {
    SDL_Texture* before = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, texture_);
    const bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, out, width_ * 4) == 0;
    SDL_SetRenderTarget(renderer_, before);
    return ok;
}

bool RenderTexture::SavePng(const std::string& path) const {
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888);
    if (shot == nullptr) return false;
    // ReadPixels writes rows packed at width * 4 bytes, so a surface with padded rows is refused
    // before any pixel is written.
    const bool read = shot->pitch == width_ * 4 && ReadPixels(static_cast<std::uint32_t*>(shot->pixels));
    const std::string error = read ? WritePng(shot, path) : "cannot read the image for " + path + ": " + SDL_GetError();
    if (!error.empty()) Log::Error("Image: " + error);
    const bool ok = error.empty();
    SDL_FreeSurface(shot);
    return ok;
}

}  // namespace engine
