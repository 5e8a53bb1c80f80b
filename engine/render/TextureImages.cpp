#include "engine/render/TextureImages.h"

#include <unordered_map>

#include "engine/render/DrawCalls.h"

namespace engine {
namespace {

// Never destroyed: textures kept in statics may be released after the end of main.
struct Kept {
    std::uint64_t serial;  // the texture's when kept: a later texture at the same address is another one
    std::shared_ptr<const TextureImage> image;
};

std::unordered_map<SDL_Texture*, Kept>& Images() {
    static auto* images = new std::unordered_map<SDL_Texture*, Kept>();
    return *images;
}

}  // namespace

void TextureImages::Keep(SDL_Texture* texture, const SDL_Surface* surface, std::shared_ptr<const void> owner) {
    if (texture == nullptr || surface == nullptr || surface->format->format != SDL_PIXELFORMAT_ARGB8888 || surface->pitch % 4 != 0 ||
        SDL_MUSTLOCK(surface)) {
        return;
    }
    auto image = std::make_shared<TextureImage>();
    image->width = surface->w;
    image->height = surface->h;
    image->stride = surface->pitch / 4;
    image->pixels = static_cast<const std::uint32_t*>(surface->pixels);
    image->owner = std::move(owner);
    Images()[texture] = {DrawCalls::SerialOf(texture), std::move(image)};
}

void TextureImages::Forget(SDL_Texture* texture) { Images().erase(texture); }

std::shared_ptr<const TextureImage> TextureImages::Find(SDL_Texture* texture) {
    auto it = Images().find(texture);
    if (it == Images().end()) return nullptr;
    if (it->second.serial != DrawCalls::SerialOf(texture)) {
        // Its texture went without a word (its renderer destroyed) or was drawn into: not these pixels.
        Images().erase(it);
        return nullptr;
    }
    return it->second.image;
}

}  // namespace engine
