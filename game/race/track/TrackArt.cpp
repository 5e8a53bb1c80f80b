#include "game/race/track/TrackArt.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <utility>

#include "game/data/TrackGeometry.h"
#include "game/race/track/RoadEdges.h"

namespace game {

using engine::Color;
using engine::Vec2;

namespace {

constexpr float kKerb = 0.07f;          // kerb width on each side of the asphalt
constexpr std::size_t kThin = 4;        // lane points per road vertex (lanes hold ~50 per unit)
constexpr float kPixelsPerUnit = 200.0f;  // about a 1080-pixel-wide portrait screen

Color Shade(Color c, float f) {
    auto ch = [f](std::uint8_t v) { return static_cast<std::uint8_t>(std::clamp(static_cast<float>(v) * f, 0.0f, 255.0f)); };
    return {ch(c.r), ch(c.g), ch(c.b), c.a};
}

// Splits a polyline into pieces of about `on` units, every other one kept (from the first).
std::vector<std::vector<Vec2>> Dashes(const std::vector<Vec2>& points, float on, float off, float skipStart = 0.0f) {
    std::vector<std::vector<Vec2>> out;
    float run = -skipStart;
    bool drawing = false;
    std::vector<Vec2> current;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const float seg = Vec2::Distance(points[i], points[i + 1]);
        const float before = run;
        run += seg;
        const float period = on + off;
        const float phase = std::fmod(std::max(before, 0.0f), period);
        const bool inDash = before >= 0.0f && phase < on;
        if (inDash) {
            if (!drawing) {
                current.clear();
                current.push_back(points[i]);
                drawing = true;
            }
            current.push_back(points[i + 1]);
        } else if (drawing) {
            if (current.size() >= 2) out.push_back(current);
            drawing = false;
        }
    }
    if (drawing && current.size() >= 2) out.push_back(current);
    return out;
}

std::vector<Vec2> Shifted(const std::vector<Vec2>& points, Vec2 by) {
    std::vector<Vec2> out(points);
    for (Vec2& p : out) p += by;
    return out;
}

// A band along a smooth polyline with flat ends (road paint, kerb stripes), mitred at its points.
void Band(engine::Mesh2D& mesh, const std::vector<Vec2>& points, float width, Color colour) {
    if (points.size() < 2) return;
    const float half = width * 0.5f;
    std::vector<Vec2> left;
    std::vector<Vec2> right;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Vec2 in = (points[i > 0 ? i : 1] - points[i > 0 ? i - 1 : 0]).Normalized();
        const Vec2 out = i + 1 < points.size() ? (points[i + 1] - points[i]).Normalized() : in;
        Vec2 dir = (in + out).Normalized();
        if (dir.SqrLength() < 0.5f) dir = out;
        const Vec2 normal{-dir.y, dir.x};
        const float cosHalf = std::max(0.5f, Vec2::Dot(normal, Vec2{-out.y, out.x}));
        left.push_back(points[i] + normal * (half / cosHalf));
        right.push_back(points[i] - normal * (half / cosHalf));
    }
    for (std::size_t i = 0; i + 1 < points.size(); ++i) mesh.AddQuad(left[i], right[i], right[i + 1], left[i + 1], colour);
}

Vec2 DirectionAt(const std::vector<Vec2>& p, std::size_t i) {
    const std::size_t a = i > 0 ? i - 1 : 0;
    const std::size_t b = std::min(p.size() - 1, i + 1);
    return (p[b] - p[a]).Normalized();
}

void Chevron(engine::Mesh2D& mesh, Vec2 at, Vec2 dir, float size, Color colour) {
    const Vec2 n{-dir.y, dir.x};
    const float t = size * 0.45f;  // arm thickness along the direction
    const Vec2 tip = at + dir * size * 0.5f;
    const Vec2 l = at - dir * size * 0.5f + n * size * 0.7f;
    const Vec2 r = at - dir * size * 0.5f - n * size * 0.7f;
    mesh.AddQuad(l, tip, tip - dir * t, l - dir * t, colour);
    mesh.AddQuad(tip, r, r - dir * t, tip - dir * t, colour);
}

// Where a lane runs into another at a shallow angle the two roads' sides meet
// in a dent. Rounds each such dent of an outline: the outline's points there
// move onto a curve across the dent, and the sliver between goes in fills.
struct Fillet {
    std::vector<Vec2> outline;  // the dented stretch of the old outline
    std::vector<Vec2> curve;    // the same number of points, across the dent
};

std::vector<Fillet> RoundDents(RoadEdge& edge, const std::vector<std::vector<Vec2>>& lanes, float halfWidth) {
    constexpr float reach = 0.14f;       // along the outline each side of the dent
    constexpr float minTurn = 0.12f;     // radians: gentler bends are the road's own curves
    constexpr float maxTurn = 0.6f;      // sharper ones are a split's nose or a crossing's corner
    std::vector<Fillet> out;
    auto& p = edge.points;
    auto offRoad = [&](Vec2 q) {
        for (const auto& lane : lanes) {
            for (std::size_t k = 0; k + 1 < lane.size(); ++k) {
                const Vec2 ab = lane[k + 1] - lane[k];
                const float t = std::clamp(Vec2::Dot(q - lane[k], ab) / std::max(ab.SqrLength(), 1e-9f), 0.0f, 1.0f);
                if (Vec2::Distance(q, lane[k] + ab * t) < halfWidth) return false;
            }
        }
        return true;
    };
    // The outline's points at this distance either side give its direction: where
    // two lanes' sides meet it may step back and forth by a few hundredths.
    auto along = [&](std::size_t i, float distance, int step) {
        float gone = 0.0f;
        while (gone < distance) {
            if ((step < 0 && i == 0) || (step > 0 && i + 1 >= p.size())) break;
            const std::size_t next = step < 0 ? i - 1 : i + 1;
            gone += Vec2::Distance(p[i], p[next]);
            i = next;
        }
        return std::pair{i, gone};
    };
    auto turnAt = [&](std::size_t i, float distance) {
        const Vec2 in = (p[i] - p[along(i, distance, -1).first]).Normalized();
        const Vec2 onward = (p[along(i, distance, 1).first] - p[i]).Normalized();
        return std::acos(std::clamp(Vec2::Dot(in, onward), -1.0f, 1.0f));
    };
    for (std::size_t i = 1; i + 1 < p.size(); ++i) {
        // A dent's sides are straight near it: the same turn seen from near and far
        // (a split's rounded nose turns further the further one looks).
        const float turn = turnAt(i, 0.06f);
        if (turn < minTurn || turn > maxTurn) continue;
        const float wide = turnAt(i, reach);
        if (wide < minTurn || wide > maxTurn) continue;
        const auto [a, back] = along(i, reach, -1);
        const auto [b, ahead] = along(i, reach, 1);
        if (a == i || b == i || back < reach * 0.5f || ahead < reach * 0.5f) continue;
        // A dent has verge across its mouth; a bulge (the outside of a bend) has road.
        if (!offRoad((p[a] + p[b]) * 0.5f)) continue;
        Fillet f;
        f.outline.assign(p.begin() + static_cast<std::ptrdiff_t>(a), p.begin() + static_cast<std::ptrdiff_t>(b) + 1);
        const Vec2 corner = p[i];
        for (std::size_t k = a; k <= b; ++k) {
            // A quadratic curve from a to b pulled towards the corner: tangent to both sides.
            const float t = static_cast<float>(k - a) / static_cast<float>(b - a);
            const Vec2 q = p[a] * ((1.0f - t) * (1.0f - t)) + corner * (2.0f * t * (1.0f - t)) + p[b] * (t * t);
            f.curve.push_back(q);
        }
        for (std::size_t k = a; k <= b; ++k) p[k] = f.curve[k - a];
        out.push_back(std::move(f));
        i = b;
    }
    return out;
}

void Box(engine::Mesh2D& mesh, Vec2 centre, float rotation, Vec2 half, Color colour) {
    const Vec2 q[4] = {centre + Vec2{-half.x, -half.y}.Rotated(rotation), centre + Vec2{half.x, -half.y}.Rotated(rotation),
                       centre + Vec2{half.x, half.y}.Rotated(rotation), centre + Vec2{-half.x, half.y}.Rotated(rotation)};
    mesh.AddQuad(q[0], q[1], q[2], q[3], colour);
}

}  // namespace

engine::Mesh2D BuildRoadMesh(const RoadLayout& layout, const TrackPalette& palette) {
    engine::Mesh2D mesh;
    mesh.SetDetail(kPixelsPerUnit);
    const float road = layout.roadWidth;
    std::vector<std::vector<Vec2>> lanes;
    for (const auto& lane : layout.lanes) {
        if (lane.size() >= 2) lanes.push_back(Thin(lane, kThin));
    }
    const Vec2 shadowOffset{0.05f, -0.07f};
    // Soft shadow, then kerbs under every road, so crossings show clean asphalt on top.
    for (const auto& lane : lanes) mesh.AddPolyline(Shifted(lane, shadowOffset), road + 2.0f * kKerb + 0.04f, Color::Hex(0x000000, 45));
    for (const auto& lane : lanes) mesh.AddPolyline(lane, road + 2.0f * kKerb, palette.kerb);
    // Stripes along the road's outline rather than each lane: through a junction,
    // round a split's nose and a crossing's corners they run on unbroken, and
    // none lies across another lane's kerb (the asphalt covers their inner half).
    std::vector<std::vector<Vec2>> edgeLanes;
    for (const auto& lane : layout.lanes) {
        if (lane.size() >= 2) edgeLanes.push_back(Thin(lane, 2));
    }
    std::vector<Fillet> fillets;
    for (RoadEdge& edge : RoadEdges(edgeLanes, road * 0.5f)) {
        for (Fillet& f : RoundDents(edge, edgeLanes, road * 0.5f)) {
            // Plain kerb under the stripes' gaps, out to where the rounded outline puts it.
            mesh.AddPolyline(f.curve, 2.0f * kKerb, palette.kerb);
            fillets.push_back(std::move(f));
        }
        float period = 0.44f;
        if (edge.closed) {
            // A whole number of stripes round a closed outline: no seam where it meets itself.
            float length = 0.0f;
            for (std::size_t i = 0; i + 1 < edge.points.size(); ++i) length += Vec2::Distance(edge.points[i], edge.points[i + 1]);
            period = length / std::max(1.0f, std::round(length / period));
        }
        for (const auto& dash : Dashes(edge.points, period * 0.5f, period * 0.5f)) Band(mesh, dash, 2.0f * kKerb, palette.kerbAlt);
    }
    // Lane ends get round asphalt caps (no kerb caps: a kerb-coloured disc would
    // poke out of the striped kerb at every junction and at the start box).
    const Color asphalt = palette.road;
    const Color asphaltEdge = Shade(palette.road, 0.86f);
    for (const auto& lane : lanes) {
        for (const Vec2& p : {lane.front(), lane.back()}) mesh.AddCircle(p, road * 0.5f, asphaltEdge);
    }
    for (const auto& lane : lanes) mesh.AddPolyline(lane, road, asphaltEdge);
    for (const Fillet& f : fillets) {
        for (std::size_t k = 0; k + 1 < f.outline.size(); ++k) {
            mesh.AddQuad(f.outline[k], f.outline[k + 1], f.curve[k + 1], f.curve[k], asphaltEdge);
        }
    }
    for (const auto& lane : lanes) mesh.AddPolyline(lane, road * 0.84f, asphalt);
    for (const auto& lane : lanes) {
        for (const Vec2& p : {lane.front(), lane.back()}) mesh.AddCircle(p, road * 0.42f, asphalt);
    }
    // Centre dashes and a few faint arrows showing the way.
    for (const auto& lane : lanes) {
        for (const auto& dash : Dashes(lane, 0.2f, 0.2f, 0.1f)) Band(mesh, dash, 0.045f, palette.marking.WithAlpha(0.8f));
    }
    for (const auto& lane : layout.lanes) {
        if (lane.size() < 60) continue;
        const std::size_t step = 110;
        for (std::size_t i = step / 2; i + 1 < lane.size(); i += step) {
            const Vec2 dir = DirectionAt(lane, i);
            const Vec2 n{-dir.y, dir.x};
            Chevron(mesh, lane[i] + n * (road * 0.27f), dir, 0.11f, palette.marking.WithAlpha(0.28f));
            Chevron(mesh, lane[i] - n * (road * 0.27f), dir, 0.11f, palette.marking.WithAlpha(0.28f));
        }
    }
    // Crossings: plain asphalt where two roads meet, no dashes across.
    TrackGeometry geometry;
    for (const auto& lane : layout.lanes) geometry.lanes.push_back({{}, lane, 0.0f});
    for (const Crossing& c : FindCrossings(geometry)) mesh.AddCircle(c.at, road * 0.41f, asphalt);
    // The start line: a white bar across the start lane with a grid mark behind it.
    if (layout.startLane >= 0 && static_cast<std::size_t>(layout.startLane) < layout.lanes.size()) {
        const auto& start = layout.lanes[static_cast<std::size_t>(layout.startLane)];
        if (start.size() >= 2) {
            const Vec2 dir = DirectionAt(start, 0);
            const float angle = std::atan2(dir.y, dir.x) * engine::Rad2Deg - 90.0f;
            const Vec2 at = start.front() + dir * 0.42f;
            // Inside the asphalt (0.34 of the road each side), clear of the kerb.
            constexpr float inside = 0.34f;
            Box(mesh, at, angle, {road * inside, 0.035f}, palette.marking);
            Box(mesh, start.front() - dir * 0.36f, angle, {road * inside, 0.02f}, palette.marking.WithAlpha(0.6f));
            const Vec2 n{-dir.y, dir.x};
            for (float side : {-1.0f, 1.0f}) {
                Box(mesh, start.front() + n * (side * road * inside) + dir * 0.03f, angle, {0.02f, 0.39f},
                    palette.marking.WithAlpha(0.6f));
            }
        }
    }
    // Checkpoints: chequered squares wherever the box lies on the road, so a box
    // across a crossing shows the crossing chequered and nothing spills onto the verge.
    std::vector<std::vector<Vec2>> coarse;
    for (const auto& lane : layout.lanes) coarse.push_back(Thin(lane, 2));
    auto onRoad = [&](Vec2 p) {
        const float limit = road * 0.5f * road * 0.5f;
        for (const auto& lane : coarse) {
            for (const Vec2& q : lane) {
                if ((q - p).SqrLength() <= limit) return true;
            }
        }
        return false;
    };
    for (const auto& c : layout.checkpoints) {
        const Vec2 half = c.size * 0.5f;
        const float square = std::min(0.1f, std::min(c.size.x, c.size.y) * 0.5f);
        const int columns = std::max(2, static_cast<int>(std::lround(c.size.x / square)));
        const int rows = std::max(2, static_cast<int>(std::lround(c.size.y / square)));
        const float w = c.size.x / static_cast<float>(columns);
        const float h = c.size.y / static_cast<float>(rows);
        for (int sx = 0; sx < columns; ++sx) {
            for (int sy = 0; sy < rows; ++sy) {
                const Vec2 local{-half.x + w * (static_cast<float>(sx) + 0.5f), -half.y + h * (static_cast<float>(sy) + 0.5f)};
                const Vec2 at = c.centre + local.Rotated(c.rotation);
                if (!onRoad(at)) continue;
                const Color colour = (sx + sy) % 2 == 0 ? Color::Hex(0xffffff) : Color::Hex(0x1c1c22);
                Box(mesh, at, c.rotation, {w * 0.5f, h * 0.5f}, colour);
            }
        }
    }
    return mesh;
}

std::vector<Vec2> Thin(std::span<const Vec2> points, std::size_t every) {
    std::vector<Vec2> out;
    if (points.empty()) return out;
    every = std::max<std::size_t>(every, 1);
    for (std::size_t i = 0; i < points.size(); i += every) out.push_back(points[i]);
    if (out.back() != points.back()) out.push_back(points.back());
    return out;
}

namespace {

float DistanceToRoad(const std::vector<std::vector<Vec2>>& coarse, Vec2 p) {
    float best = 1e9f;
    for (const auto& lane : coarse) {
        for (const Vec2& q : lane) best = std::min(best, (q - p).SqrLength());
    }
    return std::sqrt(best);
}

void Tree(engine::Mesh2D& mesh, Vec2 at, float r, Color leaf, Color dark) {
    mesh.AddCircle(at + Vec2{r * 0.25f, -r * 0.3f}, r * 1.02f, Color::Hex(0x000000, 50));
    mesh.AddCircle(at, r, dark);
    mesh.AddCircle(at + Vec2{-r * 0.15f, r * 0.15f}, r * 0.78f, leaf);
    mesh.AddCircle(at + Vec2{-r * 0.32f, r * 0.32f}, r * 0.32f, Shade(leaf, 1.18f));
}

void Pine(engine::Mesh2D& mesh, Vec2 at, float r, Color leaf, Color snow) {
    mesh.AddCircle(at + Vec2{r * 0.3f, -r * 0.35f}, r * 0.9f, Color::Hex(0x000000, 40));
    for (int k = 0; k < 3; ++k) {
        const float s = r * (1.0f - 0.28f * static_cast<float>(k));
        const Vec2 c = at + Vec2{0.0f, r * 0.35f * static_cast<float>(k)};
        const Vec2 tri[3] = {c + Vec2{-s, -s * 0.5f}, c + Vec2{s, -s * 0.5f}, c + Vec2{0.0f, s * 0.9f}};
        mesh.AddPolygon(tri, Shade(leaf, 1.0f + 0.1f * static_cast<float>(k)));
        const Vec2 tip[3] = {c + Vec2{-s * 0.35f, s * 0.36f}, c + Vec2{s * 0.35f, s * 0.36f}, c + Vec2{0.0f, s * 0.9f}};
        mesh.AddPolygon(tip, snow);
    }
}

void Building(engine::Mesh2D& mesh, Vec2 at, Vec2 half, Color roof, std::mt19937& random) {
    mesh.AddQuad(at + Vec2{-half.x + 0.08f, -half.y - 0.1f}, at + Vec2{half.x + 0.08f, -half.y - 0.1f},
                 at + Vec2{half.x + 0.08f, half.y - 0.1f}, at + Vec2{-half.x + 0.08f, half.y - 0.1f}, Color::Hex(0x000000, 70));
    mesh.AddQuad(at - half, at + Vec2{half.x, -half.y}, at + half, at + Vec2{-half.x, half.y}, Shade(roof, 0.8f));
    const Vec2 inner = half - Vec2{0.05f, 0.05f};
    mesh.AddQuad(at - inner, at + Vec2{inner.x, -inner.y}, at + inner, at + Vec2{-inner.x, inner.y}, roof);
    std::uniform_int_distribution<int> coin(0, 2);
    if (coin(random) == 0) mesh.AddCircle(at + Vec2{inner.x * 0.4f, inner.y * 0.3f}, std::min(inner.x, inner.y) * 0.3f, Shade(roof, 0.7f));
    if (coin(random) == 1) {
        const Vec2 vent{inner.x * 0.25f, inner.y * 0.2f};
        mesh.AddQuad(at - inner * 0.6f, at - inner * 0.6f + Vec2{vent.x, 0.0f}, at - inner * 0.6f + vent,
                     at - inner * 0.6f + Vec2{0.0f, vent.y}, Shade(roof, 1.2f));
    }
}

}  // namespace

engine::Mesh2D BuildBackdropMesh(const RoadLayout& layout, std::string_view backdrop, engine::Rect area, std::uint32_t seed,
                                 const TrackPalette& palette) {
    engine::Mesh2D mesh;
    mesh.SetDetail(kPixelsPerUnit);
    const Vec2 lo{area.x, area.y};
    const Vec2 hi{area.x + area.w, area.y + area.h};
    mesh.AddQuad(lo, {hi.x, lo.y}, hi, {lo.x, hi.y}, palette.ground);
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> ux(lo.x, hi.x);
    std::uniform_real_distribution<float> uy(lo.y, hi.y);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::vector<std::vector<Vec2>> coarse;
    for (const auto& lane : layout.lanes) coarse.push_back(Thin(lane, 10));
    const float clearance = layout.roadWidth * 0.5f + kKerb + 0.08f;
    auto freeSpot = [&](float radius, Vec2& out) {
        for (int attempt = 0; attempt < 12; ++attempt) {
            const Vec2 p{ux(random), uy(random)};
            if (DistanceToRoad(coarse, p) > clearance + radius) {
                out = p;
                return true;
            }
        }
        return false;
    };

    if (backdrop == "city") {
        // Blocks of houses on a grid of streets; the track's roads run over the top.
        const float cell = 1.1f;
        for (float gx = std::floor(lo.x / cell) * cell; gx < hi.x; gx += cell) {
            for (float gy = std::floor(lo.y / cell) * cell; gy < hi.y; gy += cell) {
                const Vec2 c{gx + cell * 0.5f, gy + cell * 0.5f};
                mesh.AddQuad(c - Vec2{0.48f, 0.48f}, c + Vec2{0.48f, -0.48f}, c + Vec2{0.48f, 0.48f}, c + Vec2{-0.48f, 0.48f},
                             palette.groundAlt);
                const Vec2 half{0.2f + 0.18f * unit(random), 0.2f + 0.18f * unit(random)};
                const float room = DistanceToRoad(coarse, c) - clearance;
                if (room > std::max(half.x, half.y) * 1.2f) {
                    const Color roof = unit(random) < 0.5f ? palette.decoration : palette.decorationAlt;
                    Building(mesh, c, half, roof, random);
                } else if (room > 0.14f) {
                    // Too close to the road for a house: a small park.
                    Tree(mesh, c, std::min(0.22f, room * 0.8f), Color::Hex(0x5fae5a), Color::Hex(0x3f8a45));
                }
            }
        }
        return mesh;
    }
    // Broad stripes of mown ground.
    if (backdrop == "meadow" || backdrop == "forest") {
        const float band = 0.9f;
        for (float y = std::floor(lo.y / band) * band; y < hi.y; y += 2.0f * band) {
            mesh.AddQuad({lo.x, y}, {hi.x, y + 0.5f}, {hi.x, y + 0.5f + band}, {lo.x, y + band}, palette.groundAlt);
        }
    }
    if (backdrop == "desert") {
        for (int i = 0; i < 14; ++i) {
            const Vec2 c{ux(random), uy(random)};
            std::vector<Vec2> ripple;
            for (int k = 0; k <= 12; ++k) ripple.push_back(c + Vec2{-0.8f + 0.13f * static_cast<float>(k), 0.08f * std::sin(static_cast<float>(k) * 0.7f)});
            mesh.AddPolyline(ripple, 0.05f, palette.groundAlt);
        }
    }
    if (backdrop == "beach") {
        // The sea along the left edge, with foam on the shore.
        std::vector<Vec2> shore;
        for (float y = lo.y; y <= hi.y + 0.01f; y += 0.2f) shore.push_back({lo.x + 1.1f + 0.22f * std::sin(y * 1.7f), y});
        for (std::size_t i = 0; i + 1 < shore.size(); ++i) {
            mesh.AddQuad({lo.x, shore[i].y}, shore[i], shore[i + 1], {lo.x, shore[i + 1].y}, palette.decorationAlt);
        }
        mesh.AddPolyline(Shifted(shore, {-0.18f, 0.0f}), 0.12f, Shade(palette.decorationAlt, 1.15f));
        mesh.AddPolyline(shore, 0.07f, Color::Hex(0xffffff, 220));
        for (std::size_t i = 0; i < shore.size(); i += 7) {
            const Vec2 w = shore[i] - Vec2{0.55f + 0.3f * unit(random), 0.0f};
            mesh.AddPolyline(std::vector<Vec2>{w, w + Vec2{0.18f, 0.05f}, w + Vec2{0.36f, 0.0f}}, 0.035f, Color::Hex(0xffffff, 150));
        }
    }
    if (backdrop == "night") {
        for (int i = 0; i < 160; ++i) mesh.AddCircle({ux(random), uy(random)}, 0.008f + 0.02f * unit(random), Color::Hex(0xe8ecff, 170));
    }
    // Scattered details that keep off the road.
    const int count = backdrop == "forest" ? 70 : backdrop == "night" ? 26 : 40;
    for (int i = 0; i < count; ++i) {
        const float r = 0.12f + 0.2f * unit(random);
        Vec2 at;
        if (!freeSpot(r, at)) continue;
        if (backdrop == "beach" && at.x < lo.x + 1.5f) continue;
        if (backdrop == "meadow" || backdrop == "forest") {
            Tree(mesh, at, r, Shade(palette.decoration, 1.1f + 0.2f * unit(random)), palette.decoration);
            if (backdrop == "meadow" && unit(random) < 0.5f) {
                Vec2 flower;
                if (freeSpot(0.05f, flower)) {
                    for (int k = 0; k < 5; ++k) {
                        mesh.AddCircle(flower + Vec2{0.07f * unit(random), 0.07f * unit(random)}, 0.022f,
                                       k % 2 == 0 ? palette.decorationAlt : Color::Hex(0xffffff));
                    }
                }
            }
        } else if (backdrop == "snow") {
            Pine(mesh, at, r, palette.decoration, Color::Hex(0xffffff));
        } else if (backdrop == "desert") {
            if (unit(random) < 0.55f) {
                const Color cactus = palette.decoration;
                mesh.AddCircle(at + Vec2{0.05f, -0.06f}, r * 0.5f, Color::Hex(0x000000, 40));
                mesh.AddCircle(at, r * 0.45f, Shade(cactus, 0.85f));
                mesh.AddCircle(at, r * 0.32f, cactus);
                for (int k = 0; k < 4; ++k) mesh.AddCircle(at + Vec2{r * 0.45f, 0.0f}.Rotated(90.0f * static_cast<float>(k)), r * 0.14f, Shade(cactus, 1.2f));
            } else {
                std::vector<Vec2> rock;
                for (int k = 0; k < 7; ++k) rock.push_back(at + Vec2{r * (0.6f + 0.3f * unit(random)), 0.0f}.Rotated(static_cast<float>(k) * 51.4f));
                mesh.AddPolygon(Shifted(rock, {0.05f, -0.05f}), Color::Hex(0x000000, 40));
                mesh.AddPolygon(rock, palette.decorationAlt);
            }
        } else if (backdrop == "beach") {
            mesh.AddCircle(at + Vec2{0.12f, -0.14f}, r * 0.9f, Color::Hex(0x000000, 40));
            for (int k = 0; k < 6; ++k) {
                const Vec2 tip = at + Vec2{r * 1.1f, 0.0f}.Rotated(static_cast<float>(k) * 60.0f + 15.0f);
                mesh.AddPolyline(std::vector<Vec2>{at, (at + tip) * 0.5f + Vec2{0.02f, 0.02f}, tip}, r * 0.35f, Shade(palette.decoration, 0.9f + 0.05f * static_cast<float>(k)));
            }
            mesh.AddCircle(at, r * 0.18f, Color::Hex(0x8a6a3e));
        } else if (backdrop == "night") {
            // Street lamps glowing on the ground.
            mesh.AddCircle(at, r * 1.6f, palette.decorationAlt.WithAlpha(0.08f));
            mesh.AddCircle(at, r * 0.9f, palette.decorationAlt.WithAlpha(0.14f));
            mesh.AddCircle(at, 0.05f, palette.decorationAlt);
        }
    }
    return mesh;
}

}  // namespace game
