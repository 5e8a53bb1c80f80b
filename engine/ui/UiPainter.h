#pragma once
// Draws interface elements given in an element's local space and its matrix
// to the screen. The software renderer fills rectangles many times faster
// than triangles, so an element that is not turned is drawn with whole-pixel
// rectangles (a rounded one as three rectangles and four corners copied from
// a cached disc, a gradient as bands), and textures as plain copies; a turned
// rounded shape is a cached turned copy, and only a large one falls back to
// triangles through the matrix.
#include <SDL.h>

#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace engine {

class UiPainter {
public:
    explicit UiPainter(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~UiPainter() { Flush(); }
    UiPainter(const UiPainter&) = delete;
    UiPainter& operator=(const UiPainter&) = delete;

    [[nodiscard]] SDL_Renderer* Sdl() const { return renderer_; }

    // radius in local units; the corners follow the matrix. fade multiplies
    // the colour's alpha (a group fading in or out) without baking a new shape.
    void FillRoundedRect(const Affine2& m, const Rect& local, float radius, Color color, float fade = 1.0f);
    void FillGradient(const Affine2& m, const Rect& local, Color top, Color bottom);
    void FillCircle(const Affine2& m, Vec2 center, float radius, Color color);
    void DrawTexture(SDL_Texture* texture, const Affine2& m, const Rect& local, Color tint);

    // Clip rectangle in pixels, or none.
    void SetClip(const std::optional<Rect>& clip);
    [[nodiscard]] const std::optional<Rect>& Clip() const { return clip_; }
    void Flush();
    // What was drawn so far is the picture behind a popup (see Backdrop).
    void BackdropHere();

private:
    void Reserve(Color color);
    void FillPixels(const SDL_Rect& r, Color color, Uint8 fade = 255);
    // Tiles of a cached flat colour over r, at this alpha.
    void CopyTiled(SDL_Texture* flat, Color color, const SDL_Rect& r, Uint8 fade);
    // A turned rounded rectangle from the shape cache; false when too large to cache.
    bool DrawTurned(const Affine2& m, const Rect& local, float radius, Color color, Uint8 fade);
    void Fan(const Affine2& m, Vec2 center, float radius, float from, float to, Color color, int segments);

    SDL_Renderer* renderer_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    bool batchBlends_ = false;
    std::optional<Rect> clip_;
};

}  // namespace engine
