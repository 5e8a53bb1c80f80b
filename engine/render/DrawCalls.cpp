#include "engine/render/DrawCalls.h"

#include <bit>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "engine/render/ScreenPixels.h"
#include "engine/render/TextureImages.h"
#include "engine/render/TextureMasks.h"

namespace engine {
namespace {

struct Held {
    enum class Kind : std::uint8_t { Geometry, Copy, CopyTurned, Fill, Clear, BlendFill, BlendTile, BlendRing, Put, Mask, Shape, Image };
    Kind kind = Kind::Fill;
    SDL_Texture* texture = nullptr;
    bool hasSrc = false;
    SDL_Rect src{};
    SDL_FRect dst{};
    double angle = 0.0;
    bool hasCentre = false;
    SDL_FPoint centre{};
    SDL_Color mod{255, 255, 255, 255};  // the texture's colour and alpha
    SDL_BlendMode textureBlend = SDL_BLENDMODE_NONE;
    SDL_Color draw{};
    SDL_BlendMode drawBlend = SDL_BLENDMODE_NONE;
    bool clipped = false;
    SDL_Rect clip{};
    int firstVertex = 0;
    int vertexCount = 0;
    int firstIndex = 0;
    int indexCount = -1;  // no indices: the vertices in order
    Color fill{};
    std::uint8_t fade = 255;
    const std::uint32_t* image = nullptr;  // Put: pixels in memory, its top left at src.x, src.y
    int stride = 0;
    std::shared_ptr<const TextureMask> mask;  // Mask, Shape: kept alive while held
    std::shared_ptr<const TextureImage> picture;  // Image: kept alive while held
};

struct Recorder {
    DrawCalls::Mode mode = DrawCalls::Mode::Direct;
    std::uint64_t hash = 0;
    std::vector<Held> calls;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    // Pixels still to put back before the next draw (PutBeforeNext).
    const std::uint32_t* putImage = nullptr;
    int putStride = 0;
    std::vector<SDL_Rect> putAreas;
};

void MakePut(SDL_Renderer* r, Recorder& rec) {
    if (rec.putAreas.empty()) return;
    for (const SDL_Rect& area : rec.putAreas) ScreenPixels::Put(r, rec.putImage, rec.putStride, {0, 0}, area);
    rec.putAreas.clear();
}

// Never destroyed: a display kept in a static may be released after the end of main.
std::map<SDL_Renderer*, std::unique_ptr<Recorder>>& Recorders() {
    static auto* recorders = new std::map<SDL_Renderer*, std::unique_ptr<Recorder>>();
    return *recorders;
}

SDL_Renderer* lastRenderer = nullptr;
Recorder* lastRecorder = nullptr;

Recorder& For(SDL_Renderer* r) {
    if (r == lastRenderer && lastRecorder != nullptr) return *lastRecorder;
    auto& slot = Recorders()[r];
    if (!slot) slot = std::make_unique<Recorder>();
    lastRenderer = r;
    lastRecorder = slot.get();
    return *slot;
}

std::uint64_t calls = 0;

// The recorder a screen call goes through, or null when it is simply made.
// Every call passes here and is counted.
Recorder* Watching(SDL_Renderer* r) {
    ++calls;
    if (r == nullptr) return nullptr;
    Recorder* rec = nullptr;
    if (r == lastRenderer && lastRecorder != nullptr) {
        rec = lastRecorder;
    } else {
        // Renderers no frame ever watched (pictures, tools) leave no trace here.
        auto it = Recorders().find(r);
        if (it == Recorders().end()) return nullptr;
        rec = it->second.get();
        lastRenderer = r;
        lastRecorder = rec;
    }
    // Whatever draws next draws over what was to be put back first.
    MakePut(r, *rec);
    if (rec->mode == DrawCalls::Mode::Direct || SDL_GetRenderTarget(r) != nullptr) return nullptr;
    return rec;
}

// Textures carry a serial that changes with their pixels: a texture made at a
// freed one's address, or drawn again, is not taken for the old picture.
std::uintptr_t nextSerial = 0;

std::uint64_t Serial(SDL_Texture* t) {
    if (t == nullptr) return 0;
    auto v = reinterpret_cast<std::uintptr_t>(SDL_GetTextureUserData(t));
    if (v == 0) {
        v = ++nextSerial;
        SDL_SetTextureUserData(t, reinterpret_cast<void*>(v));
    }
    return v;
}

void Mix(std::uint64_t& h, std::uint64_t v) {
    h = (h ^ v) * 0x9E3779B97F4A7C15ull;
    h ^= h >> 29;
}

void MixColor(std::uint64_t& h, SDL_Color c) {
    Mix(h, (static_cast<std::uint64_t>(c.r) << 24) | (static_cast<std::uint64_t>(c.g) << 16) | (static_cast<std::uint64_t>(c.b) << 8) | c.a);
}

void MixRect(std::uint64_t& h, const SDL_Rect& r) {
    Mix(h, (static_cast<std::uint64_t>(static_cast<std::uint32_t>(r.x)) << 32) | static_cast<std::uint32_t>(r.y));
    Mix(h, (static_cast<std::uint64_t>(static_cast<std::uint32_t>(r.w)) << 32) | static_cast<std::uint32_t>(r.h));
}

void MixWords(std::uint64_t& h, const void* data, std::size_t bytes) {
    const auto* p = static_cast<const unsigned char*>(data);
    std::size_t i = 0;
    for (; i + 8 <= bytes; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, p + i, 8);
        Mix(h, w);
    }
    for (; i < bytes; ++i) Mix(h, p[i]);
}

// What of the renderer's state the call draws with, noted and mixed into the fingerprint.
void Capture(SDL_Renderer* r, Held& c, std::uint64_t& h) {
    Mix(h, static_cast<std::uint64_t>(c.kind) + 1);
    if (c.kind != Held::Kind::Clear) {
        c.clipped = SDL_RenderIsClipEnabled(r) == SDL_TRUE;
        if (c.clipped) SDL_RenderGetClipRect(r, &c.clip);
        Mix(h, c.clipped ? 1 : 0);
        if (c.clipped) MixRect(h, c.clip);
    }
    SDL_GetRenderDrawColor(r, &c.draw.r, &c.draw.g, &c.draw.b, &c.draw.a);
    SDL_GetRenderDrawBlendMode(r, &c.drawBlend);
    if (c.kind == Held::Kind::Fill || c.kind == Held::Kind::Clear || (c.kind == Held::Kind::Geometry && c.texture == nullptr)) {
        MixColor(h, c.draw);
        Mix(h, static_cast<std::uint64_t>(c.drawBlend));
    }
    if (c.texture != nullptr) {
        SDL_GetTextureColorMod(c.texture, &c.mod.r, &c.mod.g, &c.mod.b);
        SDL_GetTextureAlphaMod(c.texture, &c.mod.a);
        SDL_GetTextureBlendMode(c.texture, &c.textureBlend);
        Mix(h, Serial(c.texture));
        MixColor(h, c.mod);
        Mix(h, static_cast<std::uint64_t>(c.textureBlend));
    }
}

void Hold(Recorder& rec, const Held& c) {
    if (rec.mode == DrawCalls::Mode::HoldBack) rec.calls.push_back(c);
}

bool BlendInto(SDL_Renderer* r, const SDL_Rect& area, Color color, std::uint8_t fade) {
    return fade == 255 ? ScreenPixels::BlendFill(r, area, color) : ScreenPixels::FadedFill(r, area, color, fade);
}

// The whole-pixel rectangle a call held as dst.
SDL_Rect AreaOf(const Held& c) {
    return {static_cast<int>(c.dst.x), static_cast<int>(c.dst.y), static_cast<int>(c.dst.w), static_cast<int>(c.dst.h)};
}

void MakeOne(SDL_Renderer* r, const Recorder& rec, const Held& c) {
    if (c.kind != Held::Kind::Clear) SDL_RenderSetClipRect(r, c.clipped ? &c.clip : nullptr);
    SDL_SetRenderDrawColor(r, c.draw.r, c.draw.g, c.draw.b, c.draw.a);
    SDL_SetRenderDrawBlendMode(r, c.drawBlend);
    SDL_Color mod{};
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    if (c.texture != nullptr) {
        SDL_GetTextureColorMod(c.texture, &mod.r, &mod.g, &mod.b);
        SDL_GetTextureAlphaMod(c.texture, &mod.a);
        SDL_GetTextureBlendMode(c.texture, &blend);
        SDL_SetTextureColorMod(c.texture, c.mod.r, c.mod.g, c.mod.b);
        SDL_SetTextureAlphaMod(c.texture, c.mod.a);
        SDL_SetTextureBlendMode(c.texture, c.textureBlend);
    }
    const SDL_Rect* src = c.hasSrc ? &c.src : nullptr;
    switch (c.kind) {
        case Held::Kind::Geometry:
            SDL_RenderGeometry(r, c.texture, rec.vertices.data() + c.firstVertex, c.vertexCount,
                               c.indexCount < 0 ? nullptr : rec.indices.data() + c.firstIndex, std::max(c.indexCount, 0));
            break;
        case Held::Kind::Copy: SDL_RenderCopyF(r, c.texture, src, &c.dst); break;
        case Held::Kind::CopyTurned:
            SDL_RenderCopyExF(r, c.texture, src, &c.dst, c.angle, c.hasCentre ? &c.centre : nullptr, SDL_FLIP_NONE);
            break;
        case Held::Kind::Fill: SDL_RenderFillRectF(r, &c.dst); break;
        case Held::Kind::Clear: SDL_RenderClear(r); break;
        case Held::Kind::Put: ScreenPixels::Put(r, c.image, c.stride, {c.src.x, c.src.y}, AreaOf(c)); break;
        case Held::Kind::Mask: ScreenPixels::BlendMask(r, *c.mask, AreaOf(c), c.fill); break;
        case Held::Kind::Image: ScreenPixels::BlendImage(r, *c.picture, AreaOf(c), c.fill); break;
        case Held::Kind::BlendRing:
            // dst holds the centre and the two radii.
            ScreenPixels::BlendRing(r, c.dst.x, c.dst.y, c.dst.w, c.dst.h, c.fill);
            break;
        case Held::Kind::BlendFill: BlendInto(r, AreaOf(c), c.fill, c.fade); break;
        case Held::Kind::BlendTile: ScreenPixels::FadedFill(r, AreaOf(c), c.fill, c.fade); break;
        case Held::Kind::Shape: ScreenPixels::BlendShape(r, *c.mask, {c.src.x, c.src.y}, AreaOf(c), c.fill, c.fade); break;
    }
    if (c.texture != nullptr) {
        SDL_SetTextureColorMod(c.texture, mod.r, mod.g, mod.b);
        SDL_SetTextureAlphaMod(c.texture, mod.a);
        SDL_SetTextureBlendMode(c.texture, blend);
    }
}

void Forget(Recorder& rec) {
    rec.calls.clear();
    rec.vertices.clear();
    rec.indices.clear();
}

void MakeAll(SDL_Renderer* r, Recorder& rec) {
    if (rec.calls.empty()) return;
    // The state callers set stays theirs afterwards.
    const bool clipped = SDL_RenderIsClipEnabled(r) == SDL_TRUE;
    SDL_Rect clip{};
    if (clipped) SDL_RenderGetClipRect(r, &clip);
    SDL_Color draw{};
    SDL_GetRenderDrawColor(r, &draw.r, &draw.g, &draw.b, &draw.a);
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    SDL_GetRenderDrawBlendMode(r, &blend);
    for (const Held& c : rec.calls) MakeOne(r, rec, c);
    SDL_RenderSetClipRect(r, clipped ? &clip : nullptr);
    SDL_SetRenderDrawColor(r, draw.r, draw.g, draw.b, draw.a);
    SDL_SetRenderDrawBlendMode(r, blend);
    Forget(rec);
}

}  // namespace

void DrawCalls::Geometry(SDL_Renderer* r, SDL_Texture* texture, const SDL_Vertex* vertices, int count, const int* indices,
                         int indexCount) {
    Recorder* rec = Watching(r);
    if (rec == nullptr) {
        SDL_RenderGeometry(r, texture, vertices, count, indices, indexCount);
        return;
    }
    Held c;
    c.kind = Held::Kind::Geometry;
    c.texture = texture;
    Capture(r, c, rec->hash);
    MixWords(rec->hash, vertices, sizeof(SDL_Vertex) * static_cast<std::size_t>(std::max(count, 0)));
    Mix(rec->hash, static_cast<std::uint64_t>(indices != nullptr ? indexCount : -1));
    if (indices != nullptr) MixWords(rec->hash, indices, sizeof(int) * static_cast<std::size_t>(std::max(indexCount, 0)));
    if (rec->mode != Mode::HoldBack) {
        SDL_RenderGeometry(r, texture, vertices, count, indices, indexCount);
        return;
    }
    c.firstVertex = static_cast<int>(rec->vertices.size());
    c.vertexCount = count;
    rec->vertices.insert(rec->vertices.end(), vertices, vertices + std::max(count, 0));
    if (indices != nullptr) {
        c.firstIndex = static_cast<int>(rec->indices.size());
        c.indexCount = indexCount;
        rec->indices.insert(rec->indices.end(), indices, indices + std::max(indexCount, 0));
    }
    Hold(*rec, c);
}

void DrawCalls::Copy(SDL_Renderer* r, SDL_Texture* texture, const SDL_Rect* src, const SDL_Rect* dst) {
    if (Watching(r) == nullptr) {
        SDL_RenderCopy(r, texture, src, dst);
        return;
    }
    // The integer copy is the float one at whole pixels.
    SDL_FRect f{0.0f, 0.0f, 0.0f, 0.0f};
    if (dst != nullptr) {
        f = {static_cast<float>(dst->x), static_cast<float>(dst->y), static_cast<float>(dst->w), static_cast<float>(dst->h)};
    } else {
        int w = 0;
        int h = 0;
        SDL_GetRendererOutputSize(r, &w, &h);
        f = {0.0f, 0.0f, static_cast<float>(w), static_cast<float>(h)};
    }
    Copy(r, texture, src, &f);
}

void DrawCalls::Copy(SDL_Renderer* r, SDL_Texture* texture, const SDL_Rect* src, const SDL_FRect* dst) {
    CopyTurned(r, texture, src, dst, 0.0, nullptr);
}

void DrawCalls::CopyTurned(SDL_Renderer* r, SDL_Texture* texture, const SDL_Rect* src, const SDL_FRect* dst, double angle,
                           const SDL_FPoint* centre) {
    const bool turned = angle != 0.0 || centre != nullptr;
    Recorder* rec = Watching(r);
    if (rec == nullptr || dst == nullptr || texture == nullptr) {
        if (rec != nullptr) MakeAll(r, *rec);  // keeps the order; a whole-target copy is rare
        if (turned) SDL_RenderCopyExF(r, texture, src, dst, angle, centre, SDL_FLIP_NONE);
        else SDL_RenderCopyF(r, texture, src, dst);
        if (rec != nullptr) Mix(rec->hash, ++nextSerial);  // not comparable with another frame
        return;
    }
    Held c;
    c.kind = turned ? Held::Kind::CopyTurned : Held::Kind::Copy;
    c.texture = texture;
    Capture(r, c, rec->hash);
    c.hasSrc = src != nullptr;
    if (c.hasSrc) c.src = *src;
    c.dst = *dst;
    Mix(rec->hash, c.hasSrc ? 1 : 0);
    if (c.hasSrc) MixRect(rec->hash, c.src);
    MixWords(rec->hash, &c.dst, sizeof(c.dst));
    if (turned) {
        c.angle = angle;
        c.hasCentre = centre != nullptr;
        if (c.hasCentre) c.centre = *centre;
        Mix(rec->hash, std::bit_cast<std::uint64_t>(angle));
        if (c.hasCentre) MixWords(rec->hash, &c.centre, sizeof(c.centre));
    }
    if (rec->mode != Mode::HoldBack) {
        if (turned) SDL_RenderCopyExF(r, texture, src, dst, angle, centre, SDL_FLIP_NONE);
        else SDL_RenderCopyF(r, texture, src, dst);
        return;
    }
    Hold(*rec, c);
}

void DrawCalls::RestoreTiles(SDL_Renderer* r, SDL_Texture* image, const SDL_Rect& whole, std::span<const SDL_Rect> tiles) {
    Recorder* rec = Watching(r);
    if (rec != nullptr) {
        Mix(rec->hash, 0x5E570AEull);
        Mix(rec->hash, Serial(image));
        MixRect(rec->hash, whole);
    }
    for (const SDL_Rect& t : tiles) {
        const SDL_Rect src{t.x - whole.x, t.y - whole.y, t.w, t.h};
        const SDL_FRect dst{static_cast<float>(t.x), static_cast<float>(t.y), static_cast<float>(t.w), static_cast<float>(t.h)};
        if (rec == nullptr || rec->mode != Mode::HoldBack) {
            SDL_RenderCopyF(r, image, &src, &dst);
            continue;
        }
        Held c;
        c.kind = Held::Kind::Copy;
        c.texture = image;
        std::uint64_t unused = 0;
        Capture(r, c, unused);
        c.hasSrc = true;
        c.src = src;
        c.dst = dst;
        Hold(*rec, c);
    }
}

bool DrawCalls::RestoreTiles(SDL_Renderer* r, const std::uint32_t* image, int stride, std::uint64_t serial, const SDL_Rect& whole,
                             std::span<const SDL_Rect> tiles) {
    if (ScreenPixels::Surface(r) == nullptr) return false;
    Recorder* rec = Watching(r);
    if (rec != nullptr) {
        Mix(rec->hash, 0x5E570AFull);
        Mix(rec->hash, serial);
        MixRect(rec->hash, whole);
    }
    for (const SDL_Rect& t : tiles) {
        if (rec == nullptr || rec->mode != Mode::HoldBack) {
            ScreenPixels::Put(r, image, stride, {whole.x, whole.y}, t);
            continue;
        }
        Held c;
        c.kind = Held::Kind::Put;
        std::uint64_t unused = 0;
        Capture(r, c, unused);
        c.image = image;
        c.stride = stride;
        c.src = {whole.x, whole.y, 0, 0};
        c.dst = {static_cast<float>(t.x), static_cast<float>(t.y), static_cast<float>(t.w), static_cast<float>(t.h)};
        Hold(*rec, c);
    }
    return true;
}

void DrawCalls::Fill(SDL_Renderer* r, const SDL_Rect& rect) {
    const SDL_FRect f{static_cast<float>(rect.x), static_cast<float>(rect.y), static_cast<float>(rect.w), static_cast<float>(rect.h)};
    Fill(r, f);
}

void DrawCalls::Fill(SDL_Renderer* r, const SDL_FRect& rect) {
    Recorder* rec = Watching(r);
    if (rec == nullptr) {
        SDL_RenderFillRectF(r, &rect);
        return;
    }
    Held c;
    c.kind = Held::Kind::Fill;
    Capture(r, c, rec->hash);
    c.dst = rect;
    MixWords(rec->hash, &c.dst, sizeof(c.dst));
    if (rec->mode != Mode::HoldBack) {
        SDL_RenderFillRectF(r, &rect);
        return;
    }
    Hold(*rec, c);
}

void DrawCalls::Clear(SDL_Renderer* r) {
    Recorder* rec = Watching(r);
    if (rec == nullptr) {
        SDL_RenderClear(r);
        return;
    }
    Held c;
    c.kind = Held::Kind::Clear;
    Capture(r, c, rec->hash);
    if (rec->mode != Mode::HoldBack) {
        SDL_RenderClear(r);
        return;
    }
    // Nothing held before a clear can show.
    Forget(*rec);
    Hold(*rec, c);
}

namespace {

// A fill of one colour straight into the screen, drawn by draw now or held.
template <typename Draw>
bool FillCall(SDL_Renderer* r, Held::Kind kind, const SDL_Rect& rect, Color color, std::uint8_t fade, Draw&& draw) {
    Recorder* rec = Watching(r);
    if (rec == nullptr) return draw();
    if (ScreenPixels::Surface(r) == nullptr) return false;
    Held c;
    c.kind = kind;
    Capture(r, c, rec->hash);
    c.dst = {static_cast<float>(rect.x), static_cast<float>(rect.y), static_cast<float>(rect.w), static_cast<float>(rect.h)};
    c.fill = color;
    c.fade = fade;
    MixRect(rec->hash, rect);
    MixColor(rec->hash, {color.r, color.g, color.b, color.a});
    Mix(rec->hash, fade);
    if (rec->mode != DrawCalls::Mode::HoldBack) return draw();
    Hold(*rec, c);
    return true;
}

}  // namespace

namespace {

// A fill over exactly the pixels waiting to be put back blends them on the way.
bool PutUnderFill(SDL_Renderer* r, const SDL_Rect& rect, Color color) {
    Recorder& rec = For(r);
    if (rec.putAreas.size() != 1 || rec.mode != DrawCalls::Mode::Direct || SDL_GetRenderTarget(r) != nullptr) return false;
    SDL_Surface* s = ScreenPixels::Surface(r);
    if (s == nullptr) return false;
    SDL_Rect area{0, 0, s->w, s->h};
    if (SDL_IntersectRect(&area, &rect, &area) == SDL_FALSE) return false;
    if (SDL_RenderIsClipEnabled(r) == SDL_TRUE) {
        SDL_Rect clip;
        SDL_RenderGetClipRect(r, &clip);
        if (SDL_IntersectRect(&area, &clip, &area) == SDL_FALSE) return false;
    }
    const SDL_Rect& put = rec.putAreas.front();
    if (area.x != put.x || area.y != put.y || area.w != put.w || area.h != put.h) return false;
    if (!ScreenPixels::PutBlended(r, rec.putImage, rec.putStride, put, color)) return false;
    rec.putAreas.clear();
    ++calls;
    return true;
}

}  // namespace

bool DrawCalls::PutBeforeNext(SDL_Renderer* r, const std::uint32_t* image, int stride, std::span<const SDL_Rect> areas) {
    if (ScreenPixels::Surface(r) == nullptr) return false;
    Recorder& rec = For(r);
    MakePut(r, rec);
    rec.putImage = image;
    rec.putStride = stride;
    rec.putAreas.assign(areas.begin(), areas.end());
    return true;
}

bool DrawCalls::BlendFill(SDL_Renderer* r, const SDL_Rect& rect, Color color, std::uint8_t fade) {
    if (fade == 255 && PutUnderFill(r, rect, color)) return true;
    return FillCall(r, Held::Kind::BlendFill, rect, color, fade, [&] { return BlendInto(r, rect, color, fade); });
}

bool DrawCalls::BlendTile(SDL_Renderer* r, const SDL_Rect& rect, Color color, std::uint8_t fade) {
    return FillCall(r, Held::Kind::BlendTile, rect, color, fade, [&] { return ScreenPixels::FadedFill(r, rect, color, fade); });
}

bool DrawCalls::BlendShape(SDL_Renderer* r, SDL_Texture* texture, std::shared_ptr<const TextureMask> mask, SDL_Point from,
                           const SDL_Rect& dst, Color color, std::uint8_t fade) {
    if (!mask) return false;
    auto draw = [&] { return ScreenPixels::BlendShape(r, *mask, from, dst, color, fade); };
    Recorder* rec = Watching(r);
    if (rec == nullptr) return draw();
    if (ScreenPixels::Surface(r) == nullptr) return false;
    Held c;
    c.kind = Held::Kind::Shape;
    Capture(r, c, rec->hash);
    Mix(rec->hash, Serial(texture));
    c.src = {from.x, from.y, 0, 0};
    c.dst = {static_cast<float>(dst.x), static_cast<float>(dst.y), static_cast<float>(dst.w), static_cast<float>(dst.h)};
    c.fill = color;
    c.fade = fade;
    MixRect(rec->hash, c.src);
    MixRect(rec->hash, dst);
    MixColor(rec->hash, {color.r, color.g, color.b, color.a});
    Mix(rec->hash, fade);
    if (rec->mode != Mode::HoldBack) return draw();
    c.mask = std::move(mask);
    Hold(*rec, c);
    return true;
}

bool DrawCalls::BlendMask(SDL_Renderer* r, SDL_Texture* texture, std::shared_ptr<const TextureMask> mask, const SDL_Rect& dst,
                          Color tint) {
    if (!mask) return false;
    Recorder* rec = Watching(r);
    if (rec == nullptr) return ScreenPixels::BlendMask(r, *mask, dst, tint);
    if (ScreenPixels::Surface(r) == nullptr) return false;
    Held c;
    c.kind = Held::Kind::Mask;
    Capture(r, c, rec->hash);
    Mix(rec->hash, Serial(texture));
    c.dst = {static_cast<float>(dst.x), static_cast<float>(dst.y), static_cast<float>(dst.w), static_cast<float>(dst.h)};
    c.fill = tint;
    MixRect(rec->hash, dst);
    MixColor(rec->hash, {tint.r, tint.g, tint.b, tint.a});
    if (rec->mode != Mode::HoldBack) return ScreenPixels::BlendMask(r, *mask, dst, tint);
    c.mask = std::move(mask);
    Hold(*rec, c);
    return true;
}

bool DrawCalls::BlendImage(SDL_Renderer* r, SDL_Texture* texture, std::shared_ptr<const TextureImage> image, const SDL_Rect& dst,
                           Color tint) {
    if (!image || texture == nullptr) return false;
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    SDL_ScaleMode scale = SDL_ScaleModeNearest;
    if (SDL_GetTextureBlendMode(texture, &blend) != 0 || blend != SDL_BLENDMODE_BLEND || SDL_GetTextureScaleMode(texture, &scale) != 0 ||
        scale != SDL_ScaleModeNearest) {
        return false;
    }
    Recorder* rec = Watching(r);
    if (rec == nullptr) return ScreenPixels::BlendImage(r, *image, dst, tint);
    if (ScreenPixels::Surface(r) == nullptr) return false;
    Held c;
    c.kind = Held::Kind::Image;
    Capture(r, c, rec->hash);
    Mix(rec->hash, Serial(texture));
    c.dst = {static_cast<float>(dst.x), static_cast<float>(dst.y), static_cast<float>(dst.w), static_cast<float>(dst.h)};
    c.fill = tint;
    MixRect(rec->hash, dst);
    MixColor(rec->hash, {tint.r, tint.g, tint.b, tint.a});
    if (rec->mode != Mode::HoldBack) return ScreenPixels::BlendImage(r, *image, dst, tint);
    c.picture = std::move(image);
    Hold(*rec, c);
    return true;
}

bool DrawCalls::BlendRing(SDL_Renderer* r, Vec2 centre, float inner, float outer, Color color) {
    Recorder* rec = Watching(r);
    if (rec == nullptr) return ScreenPixels::BlendRing(r, centre.x, centre.y, inner, outer, color);
    if (ScreenPixels::Surface(r) == nullptr) return false;
    Held c;
    c.kind = Held::Kind::BlendRing;
    Capture(r, c, rec->hash);
    c.dst = {centre.x, centre.y, inner, outer};
    c.fill = color;
    MixWords(rec->hash, &c.dst, sizeof(c.dst));
    MixColor(rec->hash, {color.r, color.g, color.b, color.a});
    if (rec->mode != Mode::HoldBack) return ScreenPixels::BlendRing(r, centre.x, centre.y, inner, outer, color);
    Hold(*rec, c);
    return true;
}

void DrawCalls::SetMode(SDL_Renderer* r, Mode mode) {
    Recorder& rec = For(r);
    MakePut(r, rec);
    MakeAll(r, rec);
    rec.mode = mode;
    rec.hash = 0xCBF29CE484222325ull;
}

DrawCalls::Mode DrawCalls::ModeOf(SDL_Renderer* r) { return For(r).mode; }

std::uint64_t DrawCalls::Fingerprint(SDL_Renderer* r) { return For(r).hash; }

void DrawCalls::MakeHeld(SDL_Renderer* r) {
    Recorder& rec = For(r);
    MakePut(r, rec);
    MakeAll(r, rec);
    rec.mode = Mode::Direct;
}

void DrawCalls::DropHeld(SDL_Renderer* r) {
    Recorder& rec = For(r);
    Forget(rec);
    rec.mode = Mode::Direct;
}

std::uint64_t DrawCalls::SerialOf(SDL_Texture* texture) { return Serial(texture); }

void DrawCalls::Changed(SDL_Texture* texture) {
    if (texture != nullptr) SDL_SetTextureUserData(texture, reinterpret_cast<void*>(++nextSerial));
}

void DrawCalls::BeforeTargetChange(SDL_Renderer* r) {
    auto it = Recorders().find(r);
    if (it == Recorders().end()) return;
    MakePut(r, *it->second);
    if (it->second->mode != Mode::HoldBack) return;
    // Made now, fingerprinted on: the frame still compares with the one before.
    MakeAll(r, *it->second);
    it->second->mode = Mode::Fingerprint;
}

std::uint64_t DrawCalls::Count() { return calls; }

void DrawCalls::Release(SDL_Renderer* r) {
    Recorders().erase(r);
    lastRenderer = nullptr;
    lastRecorder = nullptr;
}

}  // namespace engine
