#include "engine/render/TextureMasks.h"

#include <unordered_map>

#include "engine/render/DrawCalls.h"

namespace engine {
namespace {

// Never destroyed: textures kept in statics may be released after the end of main.
struct Kept {
    std::uint64_t serial;  // the texture's when kept: a later texture at the same address is another one
    std::shared_ptr<const TextureMask> mask;
};

std::unordered_map<SDL_Texture*, Kept>& Masks() {
    static auto* masks = new std::unordered_map<SDL_Texture*, Kept>();
    return *masks;
}

}  // namespace

void TextureMasks::Keep(SDL_Texture* texture, const SDL_Surface* surface) {
    if (texture == nullptr || surface == nullptr || surface->format->format != SDL_PIXELFORMAT_ARGB8888) return;
    auto mask = std::make_shared<TextureMask>();
    mask->width = surface->w;
    mask->height = surface->h;
    mask->alpha.resize(static_cast<std::size_t>(surface->w) * static_cast<std::size_t>(surface->h));
    for (int y = 0; y < surface->h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < surface->w; ++x) {
            const std::uint32_t p = row[x];
            if ((p >> 24) != 0 && (p & 0x00FFFFFFu) != 0x00FFFFFFu) return;  // not one colour: no mask
            mask->alpha[static_cast<std::size_t>(y) * static_cast<std::size_t>(surface->w) + static_cast<std::size_t>(x)] =
                static_cast<std::uint8_t>(p >> 24);
        }
    }
    Masks()[texture] = {DrawCalls::SerialOf(texture), std::move(mask)};
}

void TextureMasks::Forget(SDL_Texture* texture) { Masks().erase(texture); }

std::shared_ptr<const TextureMask> TextureMasks::Find(SDL_Texture* texture) {
    auto it = Masks().find(texture);
    if (it == Masks().end()) return nullptr;
    if (it->second.serial != DrawCalls::SerialOf(texture)) {
        // Its texture went without a word (its renderer destroyed): this one is new.
        Masks().erase(it);
        return nullptr;
    }
    return it->second.mask;
}

}  // namespace engine
