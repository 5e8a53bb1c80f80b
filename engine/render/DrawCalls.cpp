/*
 * Stands between the engine's draws and SDL or the pixel routines of ScreenPixels, and can
 * fingerprint or hold back what goes to the screen. A draw asks Watching for the renderer's
 * Recorder and is simply made when there is none. Otherwise Capture notes the state it draws with,
 * its arguments are hashed, and Record adds the result to the frame's hash and prints. In HoldBack
 * the call is then stored, for MakeAll or MakeHeldWithin to replay or DropHeld to discard. SetMode
 * starts a frame's record, and MakeHeld, MakeHeldWithin and DropHeld end in Direct.
 */
#include "engine/render/DrawCalls.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "engine/render/PresentArea.h"
#include "engine/render/ScreenPixels.h"
#include "engine/render/TextureImages.h"
#include "engine/render/TextureMasks.h"
#include "engine/render/TileGrid.h"

namespace engine {
namespace {

// One draw with all that is needed to make it later. The kind decides which fields count, and some
// are reused: dst is a whole-pixel area for the Put and Blend kinds but centre and radii for
// BlendRing, and src is only an offset for Put and Shape.
struct Held {
    enum class Kind : std::uint8_t { Geometry, Copy, CopyTurned, Fill, Clear, BlendFill, BlendTile, BlendRing, Put, Mask, Shape, Image };
    Kind kind = Kind::Fill;
    // Not owned: the texture has to live until the held call is made or dropped.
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
    // Positions in the recorder's shared arrays, not pointers, which would dangle as soon as those
    // arrays grow.
    int firstVertex = 0;
    int vertexCount = 0;
    int firstIndex = 0;
    int indexCount = -1;  // no indices: the vertices in order
    Color fill{};
    std::uint8_t fade = 255;
    const std::uint32_t* image = nullptr;  // Put: pixels in memory, its top left at src.x, src.y
    int stride = 0;
    std::shared_ptr<const TextureMask> mask;  // Mask, Shape: kept alive while held
    std::shared_ptr<const TextureImage> texturePixels;  // Image: kept alive while held
    SDL_Rect bounds{};  // the screen pixels it may touch
    bool exact = true;  // draws the same pixels when cut by a clip
};

// The frame so far on one renderer. The hash and prints are filled in both Fingerprint and
// HoldBack, while calls, vertices and indices gather only in HoldBack and are emptied once made.
struct Recorder {
    DrawCalls::Mode mode = DrawCalls::Mode::Direct;
    std::uint64_t hash = 0;
    std::vector<Held> calls;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    std::vector<CallPrint> prints;
    // Set by SetMode, with its corner at 0, 0. In Direct it is empty.
    SDL_Rect screen{};
    // The picture held calls draw over (HoldOver), or null.
    const std::uint32_t* picture = nullptr;
    int pictureStride = 0;
    // The areas where the picture is put back before the held calls are made over it.
    std::vector<SDL_Rect> under;
    SDL_Renderer* owner = nullptr;
};

// Never destroyed: a display kept in a static may be released after the end of main.
std::map<SDL_Renderer*, std::unique_ptr<Recorder>>& Recorders() {
    static auto* recorders = new std::map<SDL_Renderer*, std::unique_ptr<Recorder>>();
    return *recorders;
}

SDL_Renderer* lastRenderer = nullptr;
Recorder* lastRecorder = nullptr;

// Makes the recorder on first use, where Watching only looks one up. So a renderer becomes watched
// through the functions that steer a frame, such as SetMode, and not by being drawn with.
Recorder& For(SDL_Renderer* r) {
    if (r == lastRenderer && lastRecorder != nullptr) return *lastRecorder;
    auto& slot = Recorders()[r];
    if (!slot) {
        slot = std::make_unique<Recorder>();
        slot->owner = r;
    }
    lastRenderer = r;
    lastRecorder = slot.get();
    return *slot;
}

// Counts the calls asked for, held or made, and is not reset between frames.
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
        if (it == Recorders().end()) {
            // A draw into a texture leaves the window as it is. One on the screen has no known
            // place here, so all of the window must be shown.
            if (SDL_GetRenderTarget(r) == nullptr) PresentArea::Whole(r);
            return nullptr;
        }
        rec = it->second.get();
        lastRenderer = r;
        lastRecorder = rec;
    }
    // Draws into a texture are made at once and leave no print, even in HoldBack.
    if (SDL_GetRenderTarget(r) != nullptr) return nullptr;
    if (rec->mode == DrawCalls::Mode::Direct) {
        // Made at once without a print: where it lands is not known.
        PresentArea::Whole(r);
        return nullptr;
    }
    return rec;
}

// Textures carry a serial that changes with their pixels: a texture made at a
// freed one's address, or drawn again, is not taken for the old picture.
std::uintptr_t nextSerial = 0;

// Gives a texture its number on first sight and keeps it in the user data pointer, which therefore
// must not be used for anything else. Numbers start at 1, so 0 can stand for both no texture and
// not numbered yet.
std::uint64_t Serial(SDL_Texture* t) {
    if (t == nullptr) return 0;
    auto v = reinterpret_cast<std::uintptr_t>(SDL_GetTextureUserData(t));
    if (v == 0) {
        v = ++nextSerial;
        SDL_SetTextureUserData(t, reinterpret_cast<void*>(v));
    }
    return v;
}

// The order of values counts: each one meets a hash already scrambled by those before it. The
// multiplication carries low bits upwards and the shift brings high bits down again.
void Mix(std::uint64_t& h, std::uint64_t v) {
    h = (h ^ v) * 0x9E3779B97F4A7C15ull;
    h ^= h >> 29;
}

void MixColor(std::uint64_t& h, SDL_Color c) {
    Mix(h, (static_cast<std::uint64_t>(c.r) << 24) | (static_cast<std::uint64_t>(c.g) << 16) | (static_cast<std::uint64_t>(c.b) << 8) | c.a);
}

void MixRect(std::uint64_t& h, const SDL_Rect& r) {
    // Through 32 unsigned bits first: a negative y would otherwise spread its sign over the upper
    // half, where x is kept.
    Mix(h, (static_cast<std::uint64_t>(static_cast<std::uint32_t>(r.x)) << 32) | static_cast<std::uint32_t>(r.y));
    Mix(h, (static_cast<std::uint64_t>(static_cast<std::uint32_t>(r.w)) << 32) | static_cast<std::uint32_t>(r.h));
}

void MixWords(std::uint64_t& h, const void* data, std::size_t bytes) {
    const auto* p = static_cast<const unsigned char*>(data);
    std::size_t i = 0;
    // Whole words first, then the rest byte by byte: 20 bytes are mixed as two words and four
    // single bytes. The copy avoids reading a word at an address not aligned for it.
    for (; i + 8 <= bytes; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, p + i, 8);
        Mix(h, w);
    }
    for (; i < bytes; ++i) Mix(h, p[i]);
}

// What of the renderer's state the call draws with, noted and mixed into the fingerprint.
void Capture(SDL_Renderer* r, Held& c, std::uint64_t& h) {
    // Kind and texture must be set before this point, as both steer what is captured. The one
    // added matters: mixing 0 into a hash of 0 leaves 0, so Geometry, the first kind, would leave
    // no trace.
    Mix(h, static_cast<std::uint64_t>(c.kind) + 1);
    // SDL clears the whole target whatever the clip, so a clip left set must not make two equal
    // clears differ.
    if (c.kind != Held::Kind::Clear) {
        c.clipped = SDL_RenderIsClipEnabled(r) == SDL_TRUE;
        if (c.clipped) SDL_RenderGetClipRect(r, &c.clip);
        Mix(h, c.clipped ? 1 : 0);
        if (c.clipped) MixRect(h, c.clip);
    }
    SDL_GetRenderDrawColor(r, &c.draw.r, &c.draw.g, &c.draw.b, &c.draw.a);
    SDL_GetRenderDrawBlendMode(r, &c.drawBlend);
    // The draw colour is noted for every kind but hashed only where it shows. A textured copy
    // keeps the same print whatever colour an earlier fill left behind.
    if (c.kind == Held::Kind::Fill || c.kind == Held::Kind::Clear || (c.kind == Held::Kind::Geometry && c.texture == nullptr)) {
        MixColor(h, c.draw);
        Mix(h, static_cast<std::uint64_t>(c.drawBlend));
    }
    if (c.texture != nullptr) {
        SDL_GetTextureColorMod(c.texture, &c.mod.r, &c.mod.g, &c.mod.b);
        SDL_GetTextureAlphaMod(c.texture, &c.mod.a);
        SDL_GetTextureBlendMode(c.texture, &c.textureBlend);
        // The serial and not the address, so that new pixels in the same texture give a new print.
        Mix(h, Serial(c.texture));
        MixColor(h, c.mod);
        Mix(h, static_cast<std::uint64_t>(c.textureBlend));
    }
}

// The pixels a call at [left, right) x [top, bottom) may touch: SDL rounds
// float positions its own way, so a pixel more all round.
SDL_Rect Around(float left, float top, float right, float bottom) {
    // Two pixels are added on each side after rounding outwards: 10.5 to 20.5 becomes 8 up to 23,
    // a width of 15.
    const int l = static_cast<int>(std::floor(left)) - 2;
    const int t = static_cast<int>(std::floor(top)) - 2;
    return {l, t, static_cast<int>(std::ceil(right)) + 2 - l, static_cast<int>(std::ceil(bottom)) + 2 - t};
}

SDL_Rect Around(const SDL_FRect& f) { return Around(f.x, f.y, f.x + f.w, f.y + f.h); }

// The call's own print (h) joins the frame's, with where on the screen it may draw.
void Record(Recorder& rec, Held& c, std::uint64_t h, const SDL_Rect& area) {
    SDL_Rect bounds{};
    // A call that is off the screen or clipped away still gets a print, with empty bounds. It
    // keeps its place in the order, so the prints of two frames can be compared one by one.
    if (SDL_IntersectRect(&area, &rec.screen, &bounds) == SDL_FALSE) bounds = {};
    if (c.clipped && c.kind != Held::Kind::Clear && SDL_IntersectRect(&bounds, &c.clip, &bounds) == SDL_FALSE) bounds = {};
    c.bounds = bounds;
    Mix(rec.hash, h);
    rec.prints.push_back({h, bounds});
    // Not held: the caller makes it at once.
    if (rec.mode == DrawCalls::Mode::Fingerprint) PresentArea::Add(rec.owner, bounds);
}

// Copies the call, so it must be complete by now: vertex positions, mask or pixels set after this
// would be lost.
void Hold(Recorder& rec, const Held& c) {
    if (rec.mode == DrawCalls::Mode::HoldBack) rec.calls.push_back(c);
}

// Full strength takes the plain fill, anything weaker the faded one. The immediate draw and the
// replay both come through here, so they give the same pixels.
bool BlendInto(SDL_Renderer* r, const SDL_Rect& area, Color color, std::uint8_t fade) {
    return fade == 255 ? ScreenPixels::BlendFill(r, area, color) : ScreenPixels::FadedFill(r, area, color, fade);
}

// The whole-pixel rectangle a call held as dst.
SDL_Rect AreaOf(const Held& c) {
    // The floats were made from whole numbers, which a float holds exactly up to 16777216, so the
    // casts give back the same rectangle.
    return {static_cast<int>(c.dst.x), static_cast<int>(c.dst.y), static_cast<int>(c.dst.w), static_cast<int>(c.dst.h)};
}

// Makes a held call; within: only inside that area.
void MakeOne(SDL_Renderer* r, const Recorder& rec, const Held& c, const SDL_Rect* within) {
    SDL_Rect clip = c.clip;
    bool clipped = c.clipped && c.kind != Held::Kind::Clear;
    if (within != nullptr) {
        // The call's own clip still applies inside the area. If the two do not meet there is
        // nothing to draw, and nothing has been changed yet.
        if (clipped && SDL_IntersectRect(&c.clip, within, &clip) == SDL_FALSE) return;
        if (!clipped) clip = *within;
        clipped = true;
    }
    if (within == nullptr) {
        PresentArea::Add(r, c.bounds);
    } else {
        SDL_Rect reach{};
        // Only the part both inside the area and within the call's reach can change, so only that
        // is reported as needing to be shown.
        if (SDL_IntersectRect(&c.bounds, within, &reach) == SDL_TRUE) PresentArea::Add(r, reach);
    }
    if (c.kind != Held::Kind::Clear || within != nullptr) SDL_RenderSetClipRect(r, clipped ? &clip : nullptr);
    SDL_SetRenderDrawColor(r, c.draw.r, c.draw.g, c.draw.b, c.draw.a);
    SDL_SetRenderDrawBlendMode(r, c.drawBlend);
    SDL_Color mod{};
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    // The texture may have been given another tint since the call was recorded, or be held several
    // times with different ones. Each call draws with its own, and what is set now is put back
    // below.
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
            // A count of -1 means the call had no indices. SDL then gets null and 0 and takes the
            // vertices in order.
            SDL_RenderGeometry(r, c.texture, rec.vertices.data() + c.firstVertex, c.vertexCount,
                               c.indexCount < 0 ? nullptr : rec.indices.data() + c.firstIndex, std::max(c.indexCount, 0));
            break;
        case Held::Kind::Copy: SDL_RenderCopyF(r, c.texture, src, &c.dst); break;
        case Held::Kind::CopyTurned:
            SDL_RenderCopyExF(r, c.texture, src, &c.dst, c.angle, c.hasCentre ? &c.centre : nullptr, SDL_FLIP_NONE);
            break;
        case Held::Kind::Fill: SDL_RenderFillRectF(r, &c.dst); break;
        case Held::Kind::Clear:
            if (within == nullptr) {
                SDL_RenderClear(r);
            } else {
                // A clear ignores the clip: within an area it is a plain fill of it.
                SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
                SDL_RenderFillRect(r, within);
            }
            break;
        case Held::Kind::Put: {
            // Pixels are put regardless of the clip; within an area, only there.
            SDL_Rect area = AreaOf(c);
            // src holds the place of the image's top left on the screen, so cutting the area does
            // not shift the picture within it.
            if (within != nullptr && SDL_IntersectRect(&area, within, &area) == SDL_FALSE) break;
            ScreenPixels::Put(r, c.image, c.stride, {c.src.x, c.src.y}, area);
            break;
        }
        case Held::Kind::Mask: ScreenPixels::BlendMask(r, *c.mask, AreaOf(c), c.fill); break;
        case Held::Kind::Image: ScreenPixels::BlendImage(r, *c.texturePixels, AreaOf(c), c.fill); break;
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

// The hash and prints are left alone, since they are still needed to compare the frame. Clearing
// also lets go of the masks and pixels the calls kept alive, while the arrays keep their memory
// for the next frame.
void Forget(Recorder& rec) {
    rec.calls.clear();
    rec.vertices.clear();
    rec.indices.clear();
}

void ForgetPicture(Recorder& rec) {
    rec.picture = nullptr;
    rec.under.clear();
}

// The state callers set stays theirs while held calls are made.
class KeepState {
public:
    // Reads the state now and restores it in the destructor, so it must be created before the
    // first MakeOne.
    explicit KeepState(SDL_Renderer* r) : r_(r) {
        clipped_ = SDL_RenderIsClipEnabled(r) == SDL_TRUE;
        if (clipped_) SDL_RenderGetClipRect(r, &clip_);
        SDL_GetRenderDrawColor(r, &draw_.r, &draw_.g, &draw_.b, &draw_.a);
        SDL_GetRenderDrawBlendMode(r, &blend_);
    }
    ~KeepState() {
        // Null switches clipping off, which is not the same as restoring an empty rectangle.
        SDL_RenderSetClipRect(r_, clipped_ ? &clip_ : nullptr);
        SDL_SetRenderDrawColor(r_, draw_.r, draw_.g, draw_.b, draw_.a);
        SDL_SetRenderDrawBlendMode(r_, blend_);
    }
    KeepState(const KeepState&) = delete;
    KeepState& operator=(const KeepState&) = delete;

private:
    SDL_Renderer* r_;
    bool clipped_ = false;
    SDL_Rect clip_{};
    SDL_Color draw_{};
    SDL_BlendMode blend_ = SDL_BLENDMODE_NONE;
};

bool Contains(const SDL_Rect& outer, const SDL_Rect& inner) {
    // Shared edges count as inside, so a rectangle contains itself.
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w && inner.y + inner.h <= outer.y + outer.h;
}

// A popup's first call is most often its dim over all of the picture that goes
// back under it: the picture is put back dimmed, one pass over those pixels
// instead of two. False when the first call is not such a fill (nothing done).
bool PutUnderDim(SDL_Renderer* r, const Recorder& rec, const SDL_Rect& area) {
    // The calls are only looked at, not removed: a caller that gets true has to skip the first one
    // itself, or the dim would be laid on twice.
    if (rec.calls.empty() || area.w <= 0 || area.h <= 0) return false;
    const Held& c = rec.calls.front();
    // Bounds are already cut to the screen and the clip, so containing the area means that all of
    // it gets dimmed. A faded fill is refused because PutBlended is given only a colour.
    if (c.kind != Held::Kind::BlendFill || c.fade != 255 || !Contains(c.bounds, area)) return false;
    return ScreenPixels::PutBlended(r, rec.picture, rec.pictureStride, area, c.fill);
}

// An opaque fill of the whole screen (a clear, or a full-screen panel): nothing drawn before it shows.
bool HidesWhatCameBefore(const Recorder& rec, const Held& c) {
    if (c.kind == Held::Kind::Clear) return true;  // a clear ignores the clip
    // Any other blend mode may let earlier pixels show through, and with an empty screen size
    // nothing can be said to cover it.
    if (c.kind != Held::Kind::Fill || c.drawBlend != SDL_BLENDMODE_NONE || rec.screen.w <= 0 || rec.screen.h <= 0) return false;
    // Sticking out is fine, falling short is not. On a screen 100 wide, a fill at -1 must be at
    // least 101 wide to reach the right edge.
    const auto covers = [&](float x, float y, float w, float h) {
        return x <= 0.0f && y <= 0.0f && x + w >= static_cast<float>(rec.screen.w) && y + h >= static_cast<float>(rec.screen.h);
    };
    // A large fill covers no more than its clip lets through, so the clip has to cover the screen
    // as well.
    if (c.clipped && !covers(static_cast<float>(c.clip.x), static_cast<float>(c.clip.y), static_cast<float>(c.clip.w),
                             static_cast<float>(c.clip.h))) {
        return false;
    }
    return covers(c.dst.x, c.dst.y, c.dst.w, c.dst.h);
}

// Makes the held calls in order, uncut, after putting back the picture they draw over, if there is
// one. It ends with nothing held and no picture set, so calling it again does nothing. The mode is
// left to the caller.
void MakeAll(SDL_Renderer* r, Recorder& rec) {
    // Calls under a later opaque fill of the whole screen (the menu under the garage) are not made.
    std::size_t hidden = 0;
    // Searched from the end, so the latest hiding call is found and the most calls are skipped. It
    // stops at 1 because call 0 has none before it: with three calls, 2 and then 1 are tried.
    for (std::size_t i = rec.calls.size(); i-- > 1;) {
        if (HidesWhatCameBefore(rec, rec.calls[i])) {
            hidden = i;
            break;
        }
    }
    if (hidden > 0) {
        // The picture would lie under the hiding call too, so it is not put back at all.
        ForgetPicture(rec);
        const KeepState keep(r);
        for (std::size_t i = hidden; i < rec.calls.size(); ++i) MakeOne(r, rec, rec.calls[i], nullptr);
        Forget(rec);
        return;
    }
    // Becomes 1 when the opening dim is done together with the picture. That needs a single area
    // equal to the dim's bounds, because the dim is then skipped entirely and would be missing
    // anywhere else.
    std::size_t first = 0;
    if (rec.picture != nullptr) {
        // The screen still shows last frame: the picture goes back under the calls first.
        if (rec.under.size() == 1 && !rec.calls.empty() && SDL_RectEquals(&rec.calls.front().bounds, &rec.under.front()) == SDL_TRUE &&
            PutUnderDim(r, rec, rec.under.front())) {
            first = 1;
        } else {
            // The picture's top left is that of the screen, hence the offset of 0, 0.
            for (const SDL_Rect& area : rec.under) ScreenPixels::Put(r, rec.picture, rec.pictureStride, {0, 0}, area);
        }
        PresentArea::Add(r, rec.under);
        ForgetPicture(rec);
    }
    if (rec.calls.empty()) return;
    const KeepState keep(r);
    for (std::size_t i = first; i < rec.calls.size(); ++i) MakeOne(r, rec, rec.calls[i], nullptr);
    Forget(rec);
}

// Rectangles that only share an edge do not meet, and an empty one meets nothing.
bool Meets(const SDL_Rect& a, const SDL_Rect& b) { return SDL_HasIntersection(&a, &b) == SDL_TRUE; }

// Whether SDL draws this copy the same when a clip cuts it: only unscaled copies surely do.
bool Unscaled(SDL_Texture* texture, const SDL_Rect* src, const SDL_FRect& dst) {
    int w = 0;
    int h = 0;
    if (src != nullptr) {
        w = src->w;
        h = src->h;
    } else if (SDL_QueryTexture(texture, nullptr, nullptr, &w, &h) != 0) {
        return false;
    }
    // The position must be whole too: a 64 x 64 source drawn 64 x 64 at 10, 20 passes, the same at
    // 10.5, 20 does not. When the size cannot be read the copy counts as scaled, which costs a
    // wider redraw but keeps the pixels right.
    return dst.w == static_cast<float>(w) && dst.h == static_cast<float>(h) && dst.x == std::floor(dst.x) && dst.y == std::floor(dst.y);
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
    // With a texture the triangles are treated as changing when cut, so WidenToWholeCalls and
    // MakeHeldWithin draw them whole.
    c.exact = texture == nullptr;
    std::uint64_t h = 0;
    Capture(r, c, h);
    MixWords(h, vertices, sizeof(SDL_Vertex) * static_cast<std::size_t>(std::max(count, 0)));
    // The -1 tells a call without indices from one with an empty list.
    Mix(h, static_cast<std::uint64_t>(indices != nullptr ? indexCount : -1));
    if (indices != nullptr) MixWords(h, indices, sizeof(int) * static_cast<std::size_t>(std::max(indexCount, 0)));
    SDL_Rect area{};
    if (count > 0) {
        float l = vertices[0].position.x, rt = l, t = vertices[0].position.y, b = t;
        for (int i = 1; i < count; ++i) {
            l = std::min(l, vertices[i].position.x);
            rt = std::max(rt, vertices[i].position.x);
            t = std::min(t, vertices[i].position.y);
            b = std::max(b, vertices[i].position.y);
        }
        area = Around(l, t, rt, b);
    }
    Record(*rec, c, h, area);
    if (rec->mode != Mode::HoldBack) {
        SDL_RenderGeometry(r, texture, vertices, count, indices, indexCount);
        return;
    }
    // Taken before the vertices are appended: with 12 stored, four new ones start at 12. Their
    // indices stay 0 to 3, because MakeOne hands SDL a pointer to the first vertex of the call.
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
    // To SDL a null dst means the whole target. It is spelled out here because CopyTurned cannot
    // record a null one and would make everything held so far.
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
    // A centre alone counts as turned, even at angle 0, so the same SDL function is used now and
    // on replay.
    const bool turned = angle != 0.0 || centre != nullptr;
    Recorder* rec = Watching(r);
    if (rec == nullptr || dst == nullptr || texture == nullptr) {
        if (rec != nullptr) {
            // Keeps the order; a whole-target copy is rare. What follows is made at once too.
            MakeAll(r, *rec);
            if (rec->mode == Mode::HoldBack) rec->mode = Mode::Fingerprint;
        }
        if (turned) SDL_RenderCopyExF(r, texture, src, dst, angle, centre, SDL_FLIP_NONE);
        else SDL_RenderCopyF(r, texture, src, dst);
        if (rec != nullptr) {
            // Not comparable with another frame.
            Held c;
            // A fresh number that no earlier print contains, with the whole screen as its bounds:
            // the comparison with the last frame sees a change everywhere.
            Record(*rec, c, ++nextSerial, rec->screen);
        }
        return;
    }
    Held c;
    c.kind = turned ? Held::Kind::CopyTurned : Held::Kind::Copy;
    c.texture = texture;
    std::uint64_t h = 0;
    Capture(r, c, h);
    c.hasSrc = src != nullptr;
    if (c.hasSrc) c.src = *src;
    c.dst = *dst;
    Mix(h, c.hasSrc ? 1 : 0);
    if (c.hasSrc) MixRect(h, c.src);
    MixWords(h, &c.dst, sizeof(c.dst));
    SDL_Rect area = Around(c.dst);
    if (turned) {
        c.angle = angle;
        c.hasCentre = centre != nullptr;
        if (c.hasCentre) c.centre = *centre;
        Mix(h, std::bit_cast<std::uint64_t>(angle));
        if (c.hasCentre) MixWords(h, &c.centre, sizeof(c.centre));
        // Turned about its centre: within the circle through its farthest corner.
        const float cx = c.dst.x + (c.hasCentre ? c.centre.x : 0.5f * c.dst.w);
        const float cy = c.dst.y + (c.hasCentre ? c.centre.y : 0.5f * c.dst.h);
        // The farther side counts in each direction. A 30 x 40 copy turned about its middle gives
        // 15 and 20, a reach of 26 with the spare pixel; about its top left corner it gives 30 and
        // 40, a reach of 51.
        const float dx = std::max(std::abs(c.dst.x - cx), std::abs(c.dst.x + c.dst.w - cx));
        const float dy = std::max(std::abs(c.dst.y - cy), std::abs(c.dst.y + c.dst.h - cy));
        const float reach = std::sqrt(dx * dx + dy * dy) + 1.0f;
        area = Around(cx - reach, cy - reach, cx + reach, cy + reach);
        c.exact = false;
    } else {
        c.exact = Unscaled(texture, src, c.dst);
    }
    Record(*rec, c, h, area);
    if (rec->mode != Mode::HoldBack) {
        if (turned) SDL_RenderCopyExF(r, texture, src, dst, angle, centre, SDL_FLIP_NONE);
        else SDL_RenderCopyF(r, texture, src, dst);
        return;
    }
    Hold(*rec, c);
}

namespace {

// One print for the whole image tiles of it put back: the screen shows it
// everywhere else already, whichever tiles are taken.
void RecordImage(Recorder* rec, std::uint64_t kind, std::uint64_t serial, const SDL_Rect& whole) {
    if (rec == nullptr) return;
    std::uint64_t h = 0;
    Mix(h, kind);
    Mix(h, serial);
    MixRect(h, whole);
    Held c;
    c.kind = Held::Kind::Put;
    Record(*rec, c, h, whole);
}

}  // namespace

void DrawCalls::RestoreTiles(SDL_Renderer* r, SDL_Texture* image, const SDL_Rect& whole, std::span<const SDL_Rect> tiles) {
    Recorder* rec = Watching(r);
    RecordImage(rec, 0x5E570AEull, Serial(image), whole);
    for (const SDL_Rect& t : tiles) {
        // From screen to image: with the image at 0, 100, the tile at 32, 132 is read from 32, 32.
        const SDL_Rect src{t.x - whole.x, t.y - whole.y, t.w, t.h};
        const SDL_FRect dst{static_cast<float>(t.x), static_cast<float>(t.y), static_cast<float>(t.w), static_cast<float>(t.h)};
        if (rec == nullptr || rec->mode != Mode::HoldBack) {
            SDL_RenderCopyF(r, image, &src, &dst);
            continue;
        }
        Held c;
        c.kind = Held::Kind::Copy;
        c.texture = image;
        // Capture is called only for the state it notes in c. The print has been made for the
        // whole image already.
        std::uint64_t unused = 0;
        Capture(r, c, unused);
        c.hasSrc = true;
        c.src = src;
        c.dst = dst;
        // Set by hand because Record, which would work it out, is not called for single tiles.
        c.bounds = t;
        Hold(*rec, c);
    }
}

bool DrawCalls::RestoreTiles(SDL_Renderer* r, const std::uint32_t* image, int stride, std::uint64_t serial, const SDL_Rect& whole,
                             std::span<const SDL_Rect> tiles) {
    // Refused before anything is counted or recorded, so the caller can restore the tiles in
    // another way without leaving a second print.
    if (ScreenPixels::Surface(r) == nullptr) return false;
    Recorder* rec = Watching(r);
    RecordImage(rec, 0x5E570AFull, serial, whole);
    for (const SDL_Rect& t : tiles) {
        if (rec == nullptr || rec->mode != Mode::HoldBack) {
            ScreenPixels::Put(r, image, stride, {whole.x, whole.y}, t);
            continue;
        }
        Held c;
        c.kind = Held::Kind::Put;
        std::uint64_t unused = 0;
        Capture(r, c, unused);
        // Only the pointer is held: the pixels must stay in place and unchanged until the held
        // calls are made or dropped.
        c.image = image;
        c.stride = stride;
        // No size is needed, only where the image's top left lies on the screen.
        c.src = {whole.x, whole.y, 0, 0};
        c.dst = {static_cast<float>(t.x), static_cast<float>(t.y), static_cast<float>(t.w), static_cast<float>(t.h)};
        c.bounds = t;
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
    std::uint64_t h = 0;
    Capture(r, c, h);
    c.dst = rect;
    MixWords(h, &c.dst, sizeof(c.dst));
    // The fill may lie at fractions of a pixel, so its reach is taken with the margin of Around.
    Record(*rec, c, h, Around(rect));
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
    std::uint64_t h = 0;
    Capture(r, c, h);
    // Nothing drawn before a clear can show.
    rec->prints.clear();
    Record(*rec, c, h, rec->screen);
    if (rec->mode != Mode::HoldBack) {
        SDL_RenderClear(r);
        return;
    }
    // Calls held so far would be painted over, so they are dropped unmade. Their vertices and
    // indices can go with them, as no held call points there any more.
    Forget(*rec);
    Hold(*rec, c);
}

namespace {

// A fill of one colour straight into the screen, drawn by draw now or held.
template <typename Draw>
bool FillCall(SDL_Renderer* r, Held::Kind kind, const SDL_Rect& rect, Color color, std::uint8_t fade, Draw&& draw) {
    Recorder* rec = Watching(r);
    if (rec == nullptr) return draw();
    // Checked before Record, so a refused call leaves no print beside that of whatever the caller
    // draws instead.
    if (ScreenPixels::Surface(r) == nullptr) return false;
    Held c;
    c.kind = kind;
    std::uint64_t h = 0;
    Capture(r, c, h);
    c.dst = {static_cast<float>(rect.x), static_cast<float>(rect.y), static_cast<float>(rect.w), static_cast<float>(rect.h)};
    c.fill = color;
    c.fade = fade;
    MixRect(h, rect);
    MixColor(h, {color.r, color.g, color.b, color.a});
    Mix(h, fade);
    // The rectangle is in whole pixels and drawn without SDL's rounding, so it needs no margin.
    Record(*rec, c, h, rect);
    if (rec->mode != DrawCalls::Mode::HoldBack) return draw();
    Hold(*rec, c);
    return true;
}

// The print of a texture's mask or picture blended at dst with a tint.
void RecordTinted(SDL_Renderer* r, Recorder& rec, Held& c, SDL_Texture* texture, const SDL_Rect& dst, Color tint) {
    std::uint64_t h = 0;
    Capture(r, c, h);
    Mix(h, Serial(texture));
    c.dst = {static_cast<float>(dst.x), static_cast<float>(dst.y), static_cast<float>(dst.w), static_cast<float>(dst.h)};
    c.fill = tint;
    MixRect(h, dst);
    MixColor(h, {tint.r, tint.g, tint.b, tint.a});
    Record(rec, c, h, dst);
}

}  // namespace

bool DrawCalls::BlendFill(SDL_Renderer* r, const SDL_Rect& rect, Color color, std::uint8_t fade) {
    return FillCall(r, Held::Kind::BlendFill, rect, color, fade, [&] { return BlendInto(r, rect, color, fade); });
}

bool DrawCalls::BlendTile(SDL_Renderer* r, const SDL_Rect& rect, Color color, std::uint8_t fade) {
    // Uses FadedFill even at 255, unlike BlendFill. It has a kind of its own so the replay takes
    // the same path, and PutUnderDim does not take it for a dim.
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
    std::uint64_t h = 0;
    Capture(r, c, h);
    Mix(h, Serial(texture));
    c.src = {from.x, from.y, 0, 0};
    c.dst = {static_cast<float>(dst.x), static_cast<float>(dst.y), static_cast<float>(dst.w), static_cast<float>(dst.h)};
    c.fill = color;
    c.fade = fade;
    MixRect(h, c.src);
    MixRect(h, dst);
    MixColor(h, {color.r, color.g, color.b, color.a});
    Mix(h, fade);
    Record(*rec, c, h, dst);
    if (rec->mode != Mode::HoldBack) return draw();
    // Moved only here: draw refers to this mask and is not called past this point.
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
    RecordTinted(r, *rec, c, texture, dst, tint);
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
    // Only plain alpha blending with nearest sampling is taken on. Other settings, or a failed
    // query, are refused before the call is counted or recorded.
    if (SDL_GetTextureBlendMode(texture, &blend) != 0 || blend != SDL_BLENDMODE_BLEND || SDL_GetTextureScaleMode(texture, &scale) != 0 ||
        scale != SDL_ScaleModeNearest) {
        return false;
    }
    Recorder* rec = Watching(r);
    if (rec == nullptr) return ScreenPixels::BlendImage(r, *image, dst, tint);
    if (ScreenPixels::Surface(r) == nullptr) return false;
    Held c;
    c.kind = Held::Kind::Image;
    // Scaled, SDL samples a clipped copy afresh: only an unscaled one draws the same when cut.
    c.exact = dst.w == image->width && dst.h == image->height;
    RecordTinted(r, *rec, c, texture, dst, tint);
    if (rec->mode != Mode::HoldBack) return ScreenPixels::BlendImage(r, *image, dst, tint);
    c.texturePixels = std::move(image);
    Hold(*rec, c);
    return true;
}

bool DrawCalls::BlendRing(SDL_Renderer* r, Vec2 centre, float inner, float outer, Color color) {
    Recorder* rec = Watching(r);
    if (rec == nullptr) return ScreenPixels::BlendRing(r, centre.x, centre.y, inner, outer, color);
    if (ScreenPixels::Surface(r) == nullptr) return false;
    Held c;
    c.kind = Held::Kind::BlendRing;
    std::uint64_t h = 0;
    Capture(r, c, h);
    c.dst = {centre.x, centre.y, inner, outer};
    c.fill = color;
    MixWords(h, &c.dst, sizeof(c.dst));
    MixColor(h, {color.r, color.g, color.b, color.a});
    // Only the outer radius matters for the reach: centre 50, 50 and radius 10 give pixels 38 up
    // to 62 in both directions.
    Record(*rec, c, h, Around(centre.x - outer, centre.y - outer, centre.x + outer, centre.y + outer));
    if (rec->mode != Mode::HoldBack) return ScreenPixels::BlendRing(r, centre.x, centre.y, inner, outer, color);
    Hold(*rec, c);
    return true;
}

void DrawCalls::SetMode(SDL_Renderer* r, Mode mode) {
    Recorder& rec = For(r);
    // Calls left over from before are made first, while the old mode and screen size still hold,
    // so none are lost.
    MakeAll(r, rec);
    ForgetPicture(rec);
    rec.mode = mode;
    // The same start each time, so equal calls in equal order give equal hashes in two frames.
    rec.hash = 0xCBF29CE484222325ull;
    rec.prints.clear();
    rec.screen = {};
    if (mode != Mode::Direct) SDL_GetRendererOutputSize(r, &rec.screen.w, &rec.screen.h);
}

DrawCalls::Mode DrawCalls::ModeOf(SDL_Renderer* r) { return For(r).mode; }

// Covers the calls recorded since the last SetMode, and can still be read after the held calls
// were made or dropped.
std::uint64_t DrawCalls::Fingerprint(SDL_Renderer* r) { return For(r).hash; }

void DrawCalls::MakeHeld(SDL_Renderer* r) {
    Recorder& rec = For(r);
    MakeAll(r, rec);
    // Draws that follow are made directly and no longer join the hash or prints.
    rec.mode = Mode::Direct;
}

// Nothing is drawn, so the screen keeps what it shows. The picture set by HoldOver is not put back
// either.
void DrawCalls::DropHeld(SDL_Renderer* r) {
    Recorder& rec = For(r);
    Forget(rec);
    ForgetPicture(rec);
    rec.mode = Mode::Direct;
}

// A view into the recorder, not a copy: recording another call or SetMode can change it, and
// Release ends it. To compare with the next frame, copy the prints first.
std::span<const CallPrint> DrawCalls::Prints(SDL_Renderer* r) { return For(r).prints; }

// Must come after SetMode, which forgets the picture. The areas are copied but the picture is not,
// so its pixels have to stay until the held calls are made or dropped.
void DrawCalls::HoldOver(SDL_Renderer* r, const std::uint32_t* picture, int stride, std::span<const SDL_Rect> under) {
    Recorder& rec = For(r);
    rec.picture = picture;
    rec.pictureStride = stride;
    rec.under.assign(under.begin(), under.end());
}

void DrawCalls::WidenToWholeCalls(SDL_Renderer* r, TileGrid& areas) {
    const Recorder& rec = For(r);
    // Widening one call may reach another: until nothing grows.
    for (bool grew = true; grew;) {
        grew = false;
        for (const Held& c : rec.calls) {
            // Calls that may be cut, show nothing, lie clear of the areas or are already covered
            // need no widening. Marks are only added, so the loop comes to an end.
            if (c.exact || c.bounds.w <= 0 || c.bounds.h <= 0 || !areas.Touches(c.bounds) || areas.Covers(c.bounds)) continue;
            areas.Mark(c.bounds);
            grew = true;
        }
    }
}

// Redraws only the given areas. They should come from a grid passed through WidenToWholeCalls and
// must not overlap, or a blended call would be laid twice on the shared pixels.
void DrawCalls::MakeHeldWithin(SDL_Renderer* r, std::span<const SDL_Rect> areas) {
    Recorder& rec = For(r);
    {
        const KeepState keep(r);
        // Areas where the first call (the dim) was made with the picture put back under it.
        std::vector<bool> dimmed(areas.size(), false);
        if (rec.picture != nullptr) {
            for (std::size_t a = 0; a < areas.size(); ++a) {
                // Tried for each area by itself: where the dim does not cover one, the plain
                // picture goes back there and the dim is made with the other calls.
                dimmed[a] = PutUnderDim(r, rec, areas[a]);
                if (!dimmed[a]) ScreenPixels::Put(r, rec.picture, rec.pictureStride, {0, 0}, areas[a]);
            }
            PresentArea::Add(r, areas);
        }
        // Call after call, so each pixel gets its calls in order and once: a call
        // cut differently by two areas would be drawn differently.
        for (std::size_t i = 0; i < rec.calls.size(); ++i) {
            const Held& c = rec.calls[i];
            if (!c.exact) {
                // Widened to lie wholly inside the areas: drawn once, uncut.
                if (std::any_of(areas.begin(), areas.end(), [&](const SDL_Rect& a) { return Meets(c.bounds, a); })) MakeOne(r, rec, c, nullptr);
                continue;
            }
            for (std::size_t a = 0; a < areas.size(); ++a) {
                // Only call 0 can be the dim, and in these areas it is already part of the
                // picture.
                if (i == 0 && dimmed[a]) continue;
                if (Meets(c.bounds, areas[a])) MakeOne(r, rec, c, &areas[a]);
            }
        }
    }
    // Reached only after KeepState has restored the caller's clip and colour.
    Forget(rec);
    ForgetPicture(rec);
    rec.mode = Mode::Direct;
}

std::uint64_t DrawCalls::SerialOf(SDL_Texture* texture) { return Serial(texture); }

// To be called when a texture's pixels change. The new serial gives later calls with it another
// print, so the places where it is drawn count as changed.
void DrawCalls::Changed(SDL_Texture* texture) {
    if (texture != nullptr) SDL_SetTextureUserData(texture, reinterpret_cast<void*>(++nextSerial));
}

// To be called while the screen is still the target: calls held any longer would be drawn into the
// new one. It looks the recorder up without creating one, so unwatched renderers stay unwatched.
void DrawCalls::BeforeTargetChange(SDL_Renderer* r) {
    auto it = Recorders().find(r);
    if (it == Recorders().end() || it->second->mode != Mode::HoldBack) return;
    // Made now, fingerprinted on: the frame still compares with the one before.
    MakeAll(r, *it->second);
    it->second->mode = Mode::Fingerprint;
}

std::uint64_t DrawCalls::Count() { return calls; }

void DrawCalls::Release(SDL_Renderer* r) {
    // Calls still held go unmade. The remembered pointers are cleared because a new renderer may
    // get the same address and would find the freed recorder.
    Recorders().erase(r);
    lastRenderer = nullptr;
    lastRecorder = nullptr;
}

}  // namespace engine
