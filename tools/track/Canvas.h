#pragma once
// A software-rendered picture in world units (y up) for the track tools:
// filled convex polygons, thick polylines and text, saved as PNG.
#include <memory>
#include <string>
#include <vector>

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include "engine/core/Math.h"

namespace tools {

class Canvas {
public:
    // The picture shows the world rectangle centred on centre, size world units wide and high.
    Canvas(int widthPx, int heightPx, engine::Vec2 centre, engine::Vec2 size);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    [[nodiscard]] bool Ok() const { return renderer != nullptr; }
    [[nodiscard]] const std::string& Error() const { return error; }
    [[nodiscard]] float PixelsPerUnit() const { return scale; }

    void Clear(engine::Color colour);
    void Polygon(const std::vector<engine::Vec2>& points, engine::Color colour);  // convex, world units
    void Line(const std::vector<engine::Vec2>& points, float width, engine::Color colour, bool closed = false);
    void Disc(engine::Vec2 centre, float radius, engine::Color colour);
    void Ring(engine::Vec2 centre, float radius, float width, engine::Color colour);
    // Text centred at a world point, size in pixels.
    void Text(const std::string& text, engine::Vec2 at, int sizePx, engine::Color colour, bool centred = true);
    // Text at a pixel position (left, top).
    void TextPx(const std::string& text, int x, int y, int sizePx, engine::Color colour);
    void RectPx(int x, int y, int w, int h, engine::Color colour);
    [[nodiscard]] bool SavePng(const std::string& file);

private:
    [[nodiscard]] SDL_FPoint ToPx(engine::Vec2 p) const;
    TTF_Font* Font(int sizePx);

    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    engine::Vec2 centre;
    float scale = 1.0f;
    int width = 0;
    int height = 0;
    std::vector<std::pair<int, TTF_Font*>> fonts;
    std::string error;
};

}  // namespace tools
