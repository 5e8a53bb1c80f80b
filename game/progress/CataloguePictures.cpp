/*
 * Draws menu pictures from track and car data: tracks in layers from backdrop to start bar, cars
 * as their coloured polygons, stars as fans of triangles. The Make functions wrap such a drawing
 * in a Picture, and the wrapped function holds a shared pointer to the data, which keeps it alive
 * for the painting. Track drawing passes world points through a View, and widths use the same
 * scale, so proportions hold at other sizes. Later shapes cover earlier ones, so the order of the
 * painting steps matters.
 */
#include "game/progress/CataloguePictures.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>

#include "game/data/CarShape.h"
#include "game/data/TrackFraming.h"
#include "game/data/TrackGeometry.h"

namespace game {

namespace {

using engine::Color;
using engine::Painter;
using engine::Vec2;

// The pattern colour serves the city's blocks, the beach's sea and the scattered dots; the marking
// colour is used for the centre dashes, made translucent there.
struct BackdropColours {
    Color ground;
    Color pattern;
    Color road;
    Color kerb;
    Color marking;
};

// A name not listed here gets the green set at the end instead of failing.
BackdropColours ColoursFor(const std::string& backdrop) {
    if (backdrop == "desert") return {Color::Hex(0xe3c07a), Color::Hex(0xd6ad62), Color::Hex(0x5a5550), Color::Hex(0xd64933), Color::Hex(0xf4e3b5)};
    if (backdrop == "snow") return {Color::Hex(0xe6eff7), Color::Hex(0xd3e2ef), Color::Hex(0x56606d), Color::Hex(0x7fb2e0), Color::Hex(0xffffff)};
    if (backdrop == "city") return {Color::Hex(0x55606e), Color::Hex(0x616d7c), Color::Hex(0x2c2f36), Color::Hex(0xf5c518), Color::Hex(0xe9e9e9)};
    if (backdrop == "night") return {Color::Hex(0x1b2340), Color::Hex(0x2a3560), Color::Hex(0x303753), Color::Hex(0x7b8cff), Color::Hex(0xd6dcff)};
    if (backdrop == "beach") return {Color::Hex(0xf2d9a2), Color::Hex(0x8fd3e8), Color::Hex(0x5b5b66), Color::Hex(0xffffff), Color::Hex(0xfff2c9)};
    if (backdrop == "forest") return {Color::Hex(0x3f7d4a), Color::Hex(0x2e6a3a), Color::Hex(0x474a52), Color::Hex(0xe8e8e8), Color::Hex(0xf3f3f3)};
    return {Color::Hex(0x7cb85a), Color::Hex(0x6ba84b), Color::Hex(0x4a4e57), Color::Hex(0xf2f2f2), Color::Hex(0xffffff)};
}

// World units (y up, centred on the origin) to picture pixels (y down), fitting the view.
struct View {
    // Pixels per world unit.
    float scale;
    // The pixel where the world's origin lands.
    Vec2 centre;
    // With scale 40 and centre (216, 384), the world point (1, 2) lands on pixel (256, 304): up in
    // the world is a smaller y in the picture.
    [[nodiscard]] Vec2 operator()(Vec2 p) const { return {centre.x + p.x * scale, centre.y - p.y * scale}; }
};

// A thick line as one strip of triangles with a normal averaged at every
// point: no overdraw and no seams, which matters for lanes of hundreds of points.
void Strip(Painter& painter, const std::vector<Vec2>& points, float width, Color colour) {
    // A single point has no direction to build a width from.
    if (points.size() < 2) return;
    const float half = width * 0.5f;
    const SDL_Color c = engine::ToSdl(colour);
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    vertices.reserve(points.size() * 2);
    indices.reserve(points.size() * 6);
    for (std::size_t i = 0; i < points.size(); ++i) {
        // Inside the line the direction runs from the previous point to the next, which averages
        // the two segments. At either end the point stands in for its missing neighbour, leaving
        // the one segment's direction.
        const Vec2 before = points[i == 0 ? 0 : i - 1];
        const Vec2 after = points[std::min(i + 1, points.size() - 1)];
        const Vec2 d = (after - before).Normalized();
        // The direction turned a quarter and stretched to half the width: heading (1, 0) at width
        // 10 gives (0, 5), so the two vertices lie 10 pixels apart.
        const Vec2 n{-d.y * half, d.x * half};
        vertices.push_back({{points[i].x + n.x, points[i].y + n.y}, c, {0, 0}});
        vertices.push_back({{points[i].x - n.x, points[i].y - n.y}, c, {0, 0}});
        if (i > 0) {
            const int b = static_cast<int>(2 * (i - 1));
            // Two triangles join the previous point's pair of vertices to this one's: for i = 1
            // they are 0, 2, 1 and 1, 2, 3.
            indices.insert(indices.end(), {b, b + 2, b + 1, b + 1, b + 2, b + 3});
        }
    }
    painter.Triangles(vertices, indices, colour.a == 255);
}

// Every step-th point (and the last), so that points lie a few pixels apart.
std::vector<Vec2> Thin(const std::vector<Vec2>& points, const View& view, float minPixels) {
    // Judges the spacing by the first two points alone, so it counts on evenly sampled lanes.
    // Points 1.5 pixels apart with minPixels 6 give a step of 4; of ten points it keeps 0, 4, 8
    // and the last, 9.
    std::vector<Vec2> out;
    if (points.empty()) return out;
    float spacing = 0.0f;
    if (points.size() > 1) spacing = Vec2::Distance(points[0], points[1]) * view.scale;
    // A lone point or two equal first points give spacing 0; the step is then 1, which avoids
    // dividing by zero.
    const std::size_t step = spacing > 0.0f ? std::max<std::size_t>(1, static_cast<std::size_t>(minPixels / spacing)) : 1;
    out.reserve(points.size() / step + 2);
    for (std::size_t i = 0; i < points.size(); i += step) out.push_back(view(points[i]));
    // Without the last point the lane would stop short of the joint with its neighbour.
    if ((points.size() - 1) % step != 0) out.push_back(view(points.back()));
    return out;
}

void PaintBackdrop(Painter& painter, const TrackData& track, const BackdropColours& colours, const View& view, float w,
                   float h) {
    painter.Clear(colours.ground);
    // Seeded from the track's id, so repainting a track in the same program puts its dots in the
    // same places.
    std::mt19937 random(static_cast<std::uint32_t>(std::hash<std::string>{}(track.id)));
    std::uniform_real_distribution<float> x(0.0f, w);
    std::uniform_real_distribution<float> y(0.0f, h);
    std::uniform_real_distribution<float> r(0.05f, 0.22f);
    const std::string& backdrop = track.look.backdrop;
    if (backdrop == "city") {
        // Blocks of one unit with streets between them.
        const Vec2 half = track.look.view * 0.5f;
        // Starts a unit outside the view on each side, so that blocks cut by its edge are drawn
        // too.
        for (float gx = -half.x - 1.0f; gx < half.x + 1.0f; gx += 1.0f) {
            for (float gy = -half.y - 1.0f; gy < half.y + 1.0f; gy += 1.0f) {
                // The world's y points up, so the corner with +0.92 is the upper one in pixels;
                // this way round the width and height come out positive.
                const Vec2 a = view({gx + 0.08f, gy + 0.92f});
                const Vec2 b = view({gx + 0.92f, gy + 0.08f});
                painter.FillRoundedRect({a.x, a.y, b.x - a.x, b.y - a.y}, view.scale * 0.08f, colours.pattern);
            }
        }
        return;
    }
    if (backdrop == "beach") {
        // The sea along the left edge.
        std::vector<SDL_Vertex> sea;
        std::vector<int> idx;
        const SDL_Color c = engine::ToSdl(colours.pattern);
        std::vector<Vec2> shore;
        // Running to h + 8 puts the last row at or below the bottom edge, even when the height is
        // no multiple of 8.
        for (float py = 0.0f; py <= h + 8.0f; py += 8.0f) {
            const float gy = py / view.scale;
            // The shore swings between 0.32 and 0.68 units from the view's left edge.
            shore.push_back({view({-track.look.view.x * 0.5f, 0.0f}).x + view.scale * (0.5f + 0.18f * std::sin(gy * 2.1f)), py});
        }
        for (std::size_t i = 0; i < shore.size(); ++i) {
            // The sea starts at pixel 0, not at the view's edge, so it also fills the strip left
            // over when the view is narrower than the picture.
            sea.push_back({{0.0f, shore[i].y}, c, {0, 0}});
            sea.push_back({{shore[i].x, shore[i].y}, c, {0, 0}});
            if (i > 0) {
                const int b = static_cast<int>(2 * (i - 1));
                idx.insert(idx.end(), {b, b + 2, b + 1, b + 1, b + 2, b + 3});
            }
        }
        painter.Triangles(sea, idx, colours.pattern.a == 255);
        Strip(painter, shore, view.scale * 0.06f, Color::Hex(0xffffff, 200));
    }
    // The city has returned by now; the beach goes on and gets dots over its sand and sea.
    const int count = backdrop == "night" ? 140 : 90;
    Color colour = colours.pattern;
    float size = 0.5f;
    if (backdrop == "night") {
        size = 0.15f;
        colour = Color::Hex(0xe8ecff, 180);
    } else if (backdrop == "forest") {
        size = 1.2f;
    }
    // All dots in one batch of fans.
    const SDL_Color c = engine::ToSdl(colour);
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    for (int i = 0; i < count; ++i) {
        // Braces evaluate from left to right, so x is drawn before y. Changing the order or number
        // of draws moves the dots of all tracks that have them.
        const Vec2 at{x(random), y(random)};
        // In world units the radius is 0.05 to 0.22 times size: 0.06 to 0.264 for the forest,
        // 0.0075 to 0.033 for the night.
        const float radius = r(random) * view.scale * size;
        const int segments = Painter::CircleSegments(radius);
        const int base = static_cast<int>(vertices.size());
        vertices.push_back({{at.x, at.y}, c, {0, 0}});
        for (int k = 0; k < segments; ++k) {
            const float a = 2.0f * engine::Pi * static_cast<float>(k) / static_cast<float>(segments);
            vertices.push_back({{at.x + std::cos(a) * radius, at.y + std::sin(a) * radius}, c, {0, 0}});
            // The remainder closes the circle: with 8 segments the last triangle is base, base +
            // 8, base + 1.
            indices.insert(indices.end(), {base, base + 1 + k, base + 1 + (k + 1) % segments});
        }
    }
    painter.Triangles(vertices, indices, colour.a == 255);
}

void PaintTrack(Painter& painter, const TrackData& track, const TrackGeometry& geometry, float w, float h) {
    // As small as the race draws it, so no kerb is cut at the sides.
    const float fit = TrackFraming::FitScale(track, geometry);
    // The smaller ratio lets the whole view fit: 600 by 768 pixels for a view of 9 by 16 units
    // gives 48 pixels per unit, not 66.7, before fit shrinks it. The backdrop covers the rest.
    const View view{std::min(w / track.look.view.x, h / track.look.view.y) * fit, {w * 0.5f, h * 0.5f}};
    const BackdropColours colours = ColoursFor(track.look.backdrop);
    PaintBackdrop(painter, track, colours, view, w, h);

    const float road = track.look.roadWidth * view.scale;
    // The kerb shows 0.05 units on each side of the road.
    const float kerb = road + 0.1f * view.scale;
    // The rasteriser tests every pixel of a triangle's bounding box: segments
    // much shorter than the road is wide cost many times their area. A quarter
    // of the width keeps the curves smooth to half a pixel.
    std::vector<std::vector<Vec2>> lanes;
    lanes.reserve(geometry.lanes.size());
    // A road of 0.8 units at scale 48 has a kerb strip of 43.2 pixels, so points are thinned
    // towards 10.8 pixels apart.
    for (const auto& lane : geometry.lanes) lanes.push_back(Thin(lane.points, view, std::max(3.0f, kerb * 0.25f)));

    // Kerbs under every road first, so crossings show clean asphalt on top;
    // discs at the lane ends close the joints between lanes.
    for (const auto& lane : lanes) Strip(painter, lane, kerb, colours.kerb);
    for (const auto& lane : lanes) {
        if (lane.empty()) continue;
        painter.FillCircle(lane.front(), kerb * 0.5f, colours.kerb);
        painter.FillCircle(lane.back(), kerb * 0.5f, colours.kerb);
    }
    for (const auto& lane : lanes) Strip(painter, lane, road, colours.road);
    for (const auto& lane : lanes) {
        if (lane.empty()) continue;
        painter.FillCircle(lane.front(), road * 0.5f, colours.road);
        painter.FillCircle(lane.back(), road * 0.5f, colours.road);
    }
    // Dashed centre line: dashes of 0.25 units, gaps of the same.
    const Color dash = colours.marking.WithAlpha(static_cast<std::uint8_t>(150));
    // Uses the full lanes, not the thinned ones, because dash lengths are counted in samples. An
    // accuracy of 20 gives dashes over samples 0 to 5, 10 to 15 and so on; one that would pass the
    // lane's end is left out.
    for (const auto& lane : geometry.lanes) {
        const std::size_t every = std::max<std::size_t>(2, static_cast<std::size_t>(geometry.pathAccuracy) / 4);
        for (std::size_t i = 0; i + every < lane.points.size(); i += every * 2) {
            const Vec2 a = view(lane.points[i]);
            const Vec2 b = view(lane.points[i + every]);
            painter.DrawLine(a, b, std::max(1.0f, 0.035f * view.scale), dash);
        }
    }
    // Checkpoints: a chequered band across the road.
    for (const auto& c : track.checkpoints) {
        ForEachChequerSquare(c, [&](Vec2 (&q)[4], bool light) {
            for (Vec2& p : q) p = view(p);
            painter.FillPolygon(q, light ? Color::Hex(0xffffff, 235) : Color::Hex(0x111111, 235));
        });
    }
    // The start: a white bar across the start lane.
    const auto& start = geometry.lanes[static_cast<std::size_t>(track.startPath)].points;
    if (start.size() > 2) {
        const Vec2 at = start.front();
        // Taken over two samples, hence the need for at least three points.
        const Vec2 d = (start[2] - start[0]).Normalized();
        const Vec2 n{-d.y, d.x};
        const float reach = track.look.roadWidth * 0.5f;
        painter.DrawLine(view(at + n * reach), view(at - n * reach), std::max(2.0f, 0.08f * view.scale), Color::Hex(0xffffff));
    }
}

// Measures the drawing without its shadow, picks a scale, then fills the parts in the order
// CarDrawing lists them, later ones on top.
void PaintCar(Painter& painter, const CarData& car, float w, float h) {
    const std::vector<CarPart> parts = CarDrawing(car);
    float minX = 0.0f;
    float maxX = 0.0f;
    float minY = 0.0f;
    float maxY = 0.0f;
    bool first = true;
    for (const CarPart& part : parts) {
        if (part.layer == CarPart::Layer::Shadow) continue;
        for (const Vec2& p : part.points) {
            // The first point sets all four bounds; starting from the zeros would stretch the box
            // to the origin.
            minX = first ? p.x : std::min(minX, p.x);
            maxX = first ? p.x : std::max(maxX, p.x);
            minY = first ? p.y : std::min(minY, p.y);
            maxY = first ? p.y : std::max(maxY, p.y);
            first = false;
        }
    }
    // With no visible point there is no box to scale by, and nothing is painted.
    if (first) return;
    // Every car at one scale, so that a van looks bigger than a hatchback: the
    // picture spans 0.5 x 0.83 units. A car too large for that is fitted in.
    const float margin = 0.04f;
    // At 192 by 320 pixels this is about 384 per unit. A car 0.3 wide and 0.6 high could go up to
    // 490 but keeps 384; one 0.6 wide is held to 294.4 by the fit, which leaves a margin of 4% on
    // each side.
    const float fixed = std::min(w / 0.5f, h / 0.8333f);
    const float fit = std::min(w * (1.0f - 2.0f * margin) / (maxX - minX), h * (1.0f - 2.0f * margin) / (maxY - minY));
    const float scale = std::min(fixed, fit);
    // The middle of the box, not the car's own origin, goes to the picture's centre.
    const Vec2 mid{(minX + maxX) * 0.5f, (minY + maxY) * 0.5f};
    std::vector<Vec2> points;
    for (const CarPart& part : parts) {
        if (part.layer == CarPart::Layer::Shadow) continue;
        points.clear();
        for (const Vec2& p : part.points) points.push_back({w * 0.5f + (p.x - mid.x) * scale, h * 0.5f - (p.y - mid.y) * scale});
        painter.FillPolygon(points, part.colour);
    }
}

// Five points, the centre first (the painter fills fans around the first point).
std::vector<Vec2> StarShape(float size, float inset) {
    // inset is the gap between the tips' circle and the picture's edge: size 96 with inset 9.6
    // gives tips at radius 38.4 and notches at 17.28. The star sits 6% of the outer radius lower,
    // since its upper tip reaches further from the centre than its lower ones.
    const float c = size * 0.5f;
    const float outer = c - inset;
    const float inner = outer * 0.45f;
    std::vector<Vec2> points{{c, c + outer * 0.06f}};
    // Begins at the top and turns 36 degrees a step, tips on even steps. The eleventh point
    // repeats the first, which closes the fan.
    for (int i = 0; i <= 10; ++i) {
        const float a = (-90.0f + 36.0f * static_cast<float>(i)) * engine::Deg2Rad;
        const float r = (i % 2 == 0) ? outer : inner;
        points.push_back({c + std::cos(a) * r, c + outer * 0.06f + std::sin(a) * r});
    }
    return points;
}

}  // namespace

// The lanes are sampled inside the paint function, so the picture holds only the track data, not
// the geometry.
PicturePtr MakeTrackPicture(std::shared_ptr<const TrackData> track, int width, int height, int supersample) {
    return std::make_shared<Picture>(
        width, height,
        [track](Painter& painter, float w, float h) { PaintTrack(painter, *track, SampleTrack(*track), w, h); },
        supersample, true);
}

PicturePtr MakeCarPicture(std::shared_ptr<const CarData> car, int width, int height) {
    return std::make_shared<Picture>(width, height,
                                     [car](Painter& painter, float w, float h) { PaintCar(painter, *car, w, h); });
}

TrackPictures MakeTrackPictures(std::shared_ptr<const TrackData> track) {
    auto image = MakeTrackPicture(std::move(track), PictureSizes::TrackImageWidth, PictureSizes::TrackImageHeight, 1);
    // The thumbnail is the image averaged down: one painting serves both.
    auto thumbnail = std::make_shared<Picture>(image, PictureSizes::TrackImageWidth / PictureSizes::TrackThumbnailWidth);
    return {std::move(image), std::move(thumbnail)};
}

PicturePtr MakeCarPicture(std::shared_ptr<const CarData> car) {
    return MakeCarPicture(std::move(car), PictureSizes::CarImageWidth, PictureSizes::CarImageHeight);
}

const PicturePtr& FilledStarPicture() {
    static const PicturePtr picture = std::make_shared<Picture>(
        PictureSizes::StarSize, PictureSizes::StarSize, [](Painter& painter, float w, float) {
            // The larger dark star goes first; the lighter one, inset further, leaves it showing
            // as a rim. At size 96 the tips lie at 45.12 and 38.4 pixels.
            painter.FillPolygon(StarShape(w, w * 0.03f), Color::Hex(0xb7791f));
            painter.FillPolygon(StarShape(w, w * 0.1f), Color::Hex(0xffc83d));
        });
    return picture;
}

const PicturePtr& EmptyStarPicture() {
    static const PicturePtr picture = std::make_shared<Picture>(
        PictureSizes::StarSize, PictureSizes::StarSize, [](Painter& painter, float w, float) {
            // Has the outline of the filled star's rim, so swapping the two does not change the
            // icon's size.
            painter.FillPolygon(StarShape(w, w * 0.03f), Color::Hex(0x000000, 90));
        });
    return picture;
}

}  // namespace game
