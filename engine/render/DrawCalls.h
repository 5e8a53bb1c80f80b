#pragma once
// Every draw on the screen goes to SDL through here. Normally a call is made
// at once. While the screen behind a popup may not have changed (Backdrop),
// the calls are fingerprinted, or held back and fingerprinted: held calls are
// later either made in their order or dropped, when the picture they would
// draw is already kept. Draws into off-screen images are always made at once.
//
// The renderer's state a call depends on (clip, draw colour and blend mode,
// the texture's colour, alpha and blend mode) is part of the call, so callers
// go on setting that state on SDL as usual.
//
// Each call also leaves a print of its own (what it draws and where): two
// frames' prints tell where they differ, and held calls can then be made only
// there, clipped, which gives the pixels the whole frame would.
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <span>

#include "engine/core/Math.h"

namespace engine {

struct TextureImage;
struct TextureMask;
class TileGrid;

// One screen call: what it drew with, and the screen pixels it may have touched.
struct CallPrint {
    std::uint64_t hash = 0;
    SDL_Rect bounds{};
};

class DrawCalls {
public:
    enum class Mode { Direct, Fingerprint, HoldBack };

    static void Geometry(SDL_Renderer* r, SDL_Texture* texture, const SDL_Vertex* vertices, int count, const int* indices,
                         int indexCount);
    static void Copy(SDL_Renderer* r, SDL_Texture* texture, const SDL_Rect* src, const SDL_Rect* dst);
    static void Copy(SDL_Renderer* r, SDL_Texture* texture, const SDL_Rect* src, const SDL_FRect* dst);
    static void CopyTurned(SDL_Renderer* r, SDL_Texture* texture, const SDL_Rect* src, const SDL_FRect* dst, double angle,
                           const SDL_FPoint* centre);
    // Puts back tiles (screen rectangles inside whole) of an image that covers
    // whole: fingerprinted as the whole image, since the screen already shows
    // it everywhere else — the same picture whichever tiles it takes.
    static void RestoreTiles(SDL_Renderer* r, SDL_Texture* image, const SDL_Rect& whole, std::span<const SDL_Rect> tiles);
    // The same from pixels in memory (stride pixels a row, serial changing with
    // them), copied straight into the software screen; false when it cannot be reached.
    static bool RestoreTiles(SDL_Renderer* r, const std::uint32_t* image, int stride, std::uint64_t serial, const SDL_Rect& whole,
                             std::span<const SDL_Rect> tiles);
    static void Fill(SDL_Renderer* r, const SDL_Rect& rect);
    static void Fill(SDL_Renderer* r, const SDL_FRect& rect);
    static void Clear(SDL_Renderer* r);
    // A translucent fill blended straight into the software screen (below
    // 255, fade blends as SDL's copy of a flat tile with that alpha would);
    // false when that screen cannot be reached (nothing drawn or held).
    static bool BlendFill(SDL_Renderer* r, const SDL_Rect& rect, Color color, std::uint8_t fade = 255);
    // What SDL's copy of a flat tile of color with alpha modulation fade (255
    // too) gives, tiled over rect, blended straight into the software screen.
    static bool BlendTile(SDL_Renderer* r, const SDL_Rect& rect, Color color, std::uint8_t fade);
    // A one-colour texture's alpha mask (from `from` on) copied unscaled to dst
    // as SDL would, with alpha modulation fade, straight into the software screen.
    static bool BlendShape(SDL_Renderer* r, SDL_Texture* texture, std::shared_ptr<const TextureMask> mask, SDL_Point from,
                           const SDL_Rect& dst, Color color, std::uint8_t fade);
    // A texture's white mask scaled to dst and tinted, blended straight into the software screen.
    static bool BlendMask(SDL_Renderer* r, SDL_Texture* texture, std::shared_ptr<const TextureMask> mask, const SDL_Rect& dst, Color tint);
    // A texture's pixels (its image) copied to dst, scaled or not, and tinted
    // as SDL would copy the texture, straight into the software screen; false
    // when that screen cannot be reached or the texture is not copied as a
    // blended, nearest-sampled image (then nothing was drawn or held).
    static bool BlendImage(SDL_Renderer* r, SDL_Texture* texture, std::shared_ptr<const TextureImage> image, const SDL_Rect& dst,
                           Color tint);
    // A translucent disc or ring blended straight into the software screen (see ScreenPixels::BlendRing).
    static bool BlendRing(SDL_Renderer* r, Vec2 centre, float inner, float outer, Color color);

    // The mode starts a new fingerprint; leaving HoldBack for Direct makes what was held.
    static void SetMode(SDL_Renderer* r, Mode mode);
    [[nodiscard]] static Mode ModeOf(SDL_Renderer* r);
    // Of every screen call since the mode was set (not in Direct mode).
    [[nodiscard]] static std::uint64_t Fingerprint(SDL_Renderer* r);
    // The held calls, made in order or forgotten; the mode becomes Direct.
    static void MakeHeld(SDL_Renderer* r);
    static void DropHeld(SDL_Renderer* r);
    // The prints of the screen calls since the mode was set, in order (not in Direct mode).
    [[nodiscard]] static std::span<const CallPrint> Prints(SDL_Renderer* r);
    // The held calls draw over this picture (stride pixels a row, its top left
    // at the screen's): whenever they are made whole, it is first put back
    // under these areas; made within areas, under each of them. Until held calls are made or dropped.
    static void HoldOver(SDL_Renderer* r, const std::uint32_t* picture, int stride, std::span<const SDL_Rect> under);
    // Marks, too, the whole of every held call that SDL draws differently when
    // cut by a clip (scaled and turned copies, textured triangles) and that the marks reach.
    static void WidenToWholeCalls(SDL_Renderer* r, TileGrid& areas);
    // The held calls made only inside these areas (which must not overlap, and
    // were widened as above), each clipped to them, in order; the mode becomes Direct.
    static void MakeHeldWithin(SDL_Renderer* r, std::span<const SDL_Rect> areas);

    // What tells this texture's pixels apart from any other's: given on first
    // asking, changed with Changed; a texture made at a freed one's address gets its own.
    [[nodiscard]] static std::uint64_t SerialOf(SDL_Texture* texture);
    // A texture's pixels changed in place (an off-screen image drawn again):
    // calls copying it no longer draw what they drew.
    static void Changed(SDL_Texture* texture);
    // Before the renderer draws into an off-screen image: what is held is made
    // first, so a held copy never shows pixels drawn after it.
    static void BeforeTargetChange(SDL_Renderer* r);

    static void Release(SDL_Renderer* r);

    // Calls made so far, on the screen or not: the still image built on the
    // CPU sees from it that a renderer drew through SDL instead.
    [[nodiscard]] static std::uint64_t Count();
};

}  // namespace engine
