/*
 * Paints a picture of a track onto a Canvas, from the bottom layer up: backdrop, kerbs, asphalt,
 * centre dashes, checkpoints, arrows, then the car. DrawTrack samples the lanes once and every
 * road layer reuses those points, so the layers line up. With annotate set it adds crossings,
 * branches, loop starts, lane names and a caption for someone editing the track. DrawCar takes its
 * own position and heading and can be used alone.
 */
#include "tools/track/Preview.h"

#include <cmath>
#include <cstdio>
#include <random>

#include "game/data/CarShape.h"
#include "game/data/TrackGeometry.h"
#include "game/race/track/TrackPalette.h"

namespace tools {

using engine::Color;
using engine::Vec2;

Backdrop BackdropFor(const std::string& name) {
    // The race's own colours, so previews and the game agree.
    const game::TrackPalette p = game::TrackPaletteFor(name);
    // On the beach the pattern colour is the one DrawBackdrop fills the sea with, so it comes from
    // a different palette entry there.
    return {p.ground, name == "beach" ? p.decorationAlt : p.groundAlt, p.road, p.kerbAlt, p.marking};
}

static Color LaneColour(std::size_t i) {
    static const Color palette[] = {Color::Hex(0xffd166), Color::Hex(0x06d6a0), Color::Hex(0x4cc9f0), Color::Hex(0xf78c6b),
                                    Color::Hex(0xc77dff), Color::Hex(0xff5d8f), Color::Hex(0x90e0ef), Color::Hex(0xb5e48c)};
    // The colours repeat after eight lanes, so lane 8 looks like lane 0.
    return palette[i % (sizeof(palette) / sizeof(palette[0]))];
}

static void DrawBackdrop(Canvas& canvas, const game::TrackData& track, const Backdrop& b) {
    canvas.Clear(b.ground);
    // Seeding from the track id gives a track the same scatter on every run with the same standard
    // library; the value of std::hash may differ between libraries.
    std::mt19937 random(static_cast<std::uint32_t>(std::hash<std::string>{}(track.id)));
    const Vec2 half = track.look.view * 0.5f;
    std::uniform_real_distribution<float> x(-half.x, half.x);
    std::uniform_real_distribution<float> y(-half.y, half.y);
    std::uniform_real_distribution<float> r(0.05f, 0.22f);
    if (track.look.backdrop == "city") {
        // One block per unit cell, inset by 0.08 on each side, which leaves streets 0.16 wide in
        // the ground colour.
        for (float gx = -half.x; gx < half.x; gx += 1.0f) {
            for (float gy = -half.y; gy < half.y; gy += 1.0f) {
                canvas.Polygon({{gx + 0.08f, gy + 0.08f}, {gx + 0.92f, gy + 0.08f}, {gx + 0.92f, gy + 0.92f}, {gx + 0.08f, gy + 0.92f}},
                               b.pattern);
            }
        }
        return;
    }
    if (track.look.backdrop == "beach") {
        // The sea along the left edge, foam on its border.
        std::vector<Vec2> shore;
        // The extra 0.01 keeps rounding in the repeated 0.25 steps from dropping the last point at
        // the top edge.
        for (float gy = -half.y; gy <= half.y + 0.01f; gy += 0.25f) shore.push_back({-half.x + 0.5f + 0.18f * std::sin(gy * 2.1f), gy});
        for (std::size_t i = 0; i + 1 < shore.size(); ++i) {
            canvas.Polygon({{-half.x - 0.1f, shore[i].y}, shore[i], shore[i + 1], {-half.x - 0.1f, shore[i + 1].y}}, b.pattern);
        }
        canvas.Line(shore, 0.06f, Color::Hex(0xffffff, 200));
    }
    // The beach carries on to here after its sea is drawn and gets 90 dots like the plain
    // backdrop; only the city has returned by now.
    const int count = track.look.backdrop == "night" ? 140 : 90;
    for (int i = 0; i < count; ++i) {
        // Braces evaluate left to right, so x is drawn before y. With the order fixed, the scatter
        // stays repeatable.
        const Vec2 at{x(random), y(random)};
        if (track.look.backdrop == "night") {
            canvas.Disc(at, r(random) * 0.15f, Color::Hex(0xe8ecff, 180));
        } else if (track.look.backdrop == "forest") {
            canvas.Disc(at, r(random) * 1.2f, b.pattern);
        } else {
            canvas.Disc(at, r(random) * 0.5f, b.pattern);
        }
    }
}

// A triangle with its tip one size ahead of the point. For size 0.09 the tail lies 0.054 behind
// and its corners 0.063 to each side. dir may have any length, since it is normalised first.
static std::vector<Vec2> Chevron(Vec2 at, Vec2 dir, float size) {
    const Vec2 d = dir.Normalized();
    const Vec2 n{-d.y, d.x};
    return {at + d * size, at - d * size * 0.6f + n * size * 0.7f, at - d * size * 0.6f - n * size * 0.7f};
}

void DrawCar(Canvas& canvas, const game::CarData& car, Vec2 at, float headingDeg, float alpha) {
    for (const game::CarPart& part : game::CarDrawing(car)) {
        std::vector<Vec2> points;
        for (const Vec2& p : part.points) {
            // The shadow's offset is taken off before the turn and put back after it, so the
            // shadow turns with the car but falls to the same side of the picture at every
            // heading.
            const Vec2 local = part.layer == game::CarPart::Layer::Shadow ? p - car.look.shadowOffset : p;
            Vec2 world = at + local.Rotated(headingDeg);
            if (part.layer == game::CarPart::Layer::Shadow) world += car.look.shadowOffset;
            points.push_back(world);
        }
        Color c = part.colour;
        // Scales the part's own transparency: 200 at alpha 0.5 becomes 100. alpha is meant to lie
        // between 0 and 1, as the result has to fit in a byte.
        c.a = static_cast<std::uint8_t>(static_cast<float>(c.a) * alpha);
        canvas.Polygon(points, c);
    }
}

static std::string Fixed(float v, int decimals = 2) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, static_cast<double>(v));
    return buffer;
}

// A null car leaves the start empty. Without annotate the result is the plain picture, with arrows
// in the marking colour instead of one colour per lane.
void DrawTrack(Canvas& canvas, const game::TrackData& track, const game::CarData* car, bool annotate) {
    const Backdrop b = BackdropFor(track.look.backdrop);
    DrawBackdrop(canvas, track, b);
    const game::TrackGeometry geometry = game::SampleTrack(track);
    const float road = track.look.roadWidth;

    // Kerbs under every road first, so crossings show clean asphalt on top.
    for (const auto& lane : geometry.lanes) canvas.Line(lane.points, road + 0.1f, b.kerb);
    // Lines end flat, so a disc as wide as the kerb rounds each lane end and fills the notch where
    // two lanes meet at an angle. The asphalt below does the same.
    for (const auto& lane : geometry.lanes) {
        for (const Vec2& p : {lane.points.front(), lane.points.back()}) canvas.Disc(p, (road + 0.1f) * 0.5f, b.kerb);
    }
    for (const auto& lane : geometry.lanes) canvas.Line(lane.points, road, b.road);
    for (const auto& lane : geometry.lanes) {
        for (const Vec2& p : {lane.points.front(), lane.points.back()}) canvas.Disc(p, road * 0.5f, b.road);
    }
    // Dashed centre line.
    for (const auto& lane : geometry.lanes) {
        const std::size_t dash = 12;
        // Draws 12 segments, then skips 12. A lane of 60 points gets dashes over 0-12 and 24-36;
        // one starting at 48 would need point 60, which doesn't exist.
        for (std::size_t i = 0; i + dash < lane.points.size(); i += dash * 2) {
            canvas.Line({lane.points.begin() + static_cast<long>(i), lane.points.begin() + static_cast<long>(i + dash + 1)},
                        0.03f, b.marking.WithAlpha(static_cast<std::uint8_t>(150)));
        }
    }
    // Checkpoints: a chequered band across the road.
    for (const auto& c : track.checkpoints) {
        ForEachChequerSquare(c, [&](Vec2 (&q)[4], bool light) {
            canvas.Polygon(std::vector<Vec2>(std::begin(q), std::end(q)),
                           light ? Color::Hex(0xffffff, 235) : Color::Hex(0x111111, 235));
        });
        if (annotate && c.pointOnOtherSide) {
            // The offset is turned with the checkpoint, so the dot stays on the same side of the
            // band however it is rotated.
            canvas.Disc(c.position + Vec2{0.0f, -c.size.y}.Rotated(c.rotation), 0.06f, Color::Hex(0xff006e));
        }
    }
    // Direction arrows along every lane.
    for (std::size_t l = 0; l < geometry.lanes.size(); ++l) {
        const auto& points = geometry.lanes[l].points;
        const std::size_t step = static_cast<std::size_t>(track.pathAccuracy) * 1;
        // The first arrow sits half a step in, clear of the lane's start. The bound keeps points[i
        // + 2] valid, which supplies the direction: a step of 50 puts arrows at 25, 75, 125 and so
        // on.
        for (std::size_t i = step / 2; i + 2 < points.size(); i += step) {
            canvas.Polygon(Chevron(points[i], points[i + 2] - points[i], 0.09f),
                           annotate ? LaneColour(l) : b.marking.WithAlpha(static_cast<std::uint8_t>(170)));
        }
    }
    if (annotate) {
        for (const auto& crossing : game::FindCrossings(geometry)) canvas.Ring(crossing.at, 0.13f, 0.03f, Color::Hex(0xff3355, 220));
        // Relies on the sampled lanes being in the same order as track.lanes, since one index
        // reads both.
        for (std::size_t l = 0; l < track.lanes.size(); ++l) {
            const auto& lane = track.lanes[l];
            const auto& points = geometry.lanes[l].points;
            if (lane.nextPath.size() > 1) {
                // Branch: a diamond at the lane's end.
                const Vec2 e = points.back();
                canvas.Polygon({e + Vec2{0.0f, 0.16f}, e + Vec2{-0.16f, 0.0f}, e + Vec2{0.0f, -0.16f}, e + Vec2{0.16f, 0.0f}},
                               Color::Hex(0xffd60a));
                canvas.Text(std::to_string(lane.nextPath.size()), e, 13, Color::Hex(0x222222));
            }
            if (lane.loopStart) {
                // Twenty samples in, or at the last point of a shorter lane, so the marker usually
                // stays clear of whatever sits at the lane's start.
                const Vec2 s = points[std::min<std::size_t>(points.size() - 1, 20)];
                canvas.Ring(s, 0.17f, 0.05f, Color::Hex(0xff4fd8));
                canvas.Text("L", s, 14, Color::Hex(0xff4fd8));
            }
            canvas.Text(lane.id, points[points.size() / 2] + Vec2{0.0f, 0.0f}, 12, LaneColour(l));
        }
    }
    // The waiting car at the start.
    const auto& start = geometry.lanes[static_cast<std::size_t>(track.startPath)].points;
    const Vec2 at = start.front();
    // Looks up to 35 samples ahead, so the heading follows the road's general direction instead of
    // its first tiny segment.
    const Vec2 ahead = start[std::min<std::size_t>(start.size() - 1, 35)];
    // Car shapes point up at heading 0 while atan2 measures from the right, hence the 90: a road
    // going up gives 0 and one going right gives -90.
    const float heading = std::atan2(ahead.y - at.y, ahead.x - at.x) * engine::Rad2Deg - 90.0f;
    if (car != nullptr) DrawCar(canvas, *car, at, heading);
    if (annotate) {
        canvas.Ring(at, 0.5f, 0.025f, Color::Hex(0xffffff, 200));
        float total = 0.0f;
        // Sums every lane, so with branches this is more than the distance of a single lap.
        for (const auto& lane : geometry.lanes) total += lane.length;
        // The bar is wider than typical pictures and SDL clips the excess. It is drawn after
        // everything but the caption, whose pixel coordinates keep it the same size at any scale.
        canvas.RectPx(0, 0, 4096, 52, Color::Hex(0x000000, 110));
        canvas.TextPx(track.name + "  (" + track.id + ")", 10, 8, 18, Color::Hex(0xffffff));
        canvas.TextPx("cars " + std::to_string(track.maxCars) + "  lanes " + std::to_string(track.lanes.size()) +
                          "  length " + Fixed(total, 1) + "  checkpoints " + std::to_string(track.checkpoints.size()) +
                          "  x" + Fixed(track.pointsMultiplier, 1),
                      10, 32, 13, Color::Hex(0xffffff));
    }
}

}  // namespace tools
