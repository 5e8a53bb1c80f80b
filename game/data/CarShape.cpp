/*
 * Builds a car's polygons from its size and look: CarOutline gives the collision shape, CarDrawing
 * the coloured parts. The helpers return points counter-clockwise, and measures are fractions of
 * the car's width or length, so a shape scales with the car. CarDrawing appends shadow, open
 * wheels, body, details and lights in that order, and the list order is the painting order. The
 * shadow reuses CarOutline.
 */
#include "game/data/CarShape.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

using engine::Color;
using engine::Vec2;
using Shape = CarLook::Shape;

// Rectangle centred at c with corners cut by chamfers front (top) and back (bottom).
std::vector<Vec2> Chamfered(Vec2 c, float hw, float hl, float front, float back) {
    // Starts at the rear left and runs counter-clockwise. A cut takes the same length off both
    // sides, giving a 45-degree corner; a cut larger than hw would make the front or rear edge
    // cross over itself.
    return {{c.x - hw + back, c.y - hl}, {c.x + hw - back, c.y - hl}, {c.x + hw, c.y - hl + back},
            {c.x + hw, c.y + hl - front}, {c.x + hw - front, c.y + hl}, {c.x - hw + front, c.y + hl},
            {c.x - hw, c.y + hl - front}, {c.x - hw, c.y - hl + back}};
}

std::vector<Vec2> Rect(Vec2 c, float hw, float hl) {
    return {{c.x - hw, c.y - hl}, {c.x + hw, c.y - hl}, {c.x + hw, c.y + hl}, {c.x - hw, c.y + hl}};
}

// Rounded rectangle with a few segments per corner.
std::vector<Vec2> Rounded(Vec2 c, float hw, float hl, float r) {
    // A radius beyond the half width or half length would push the corner centres past each other.
    r = std::min({r, hw, hl});
    std::vector<Vec2> points;
    const Vec2 corners[4] = {{c.x + hw - r, c.y - hl + r}, {c.x + hw - r, c.y + hl - r},
                             {c.x - hw + r, c.y + hl - r}, {c.x - hw + r, c.y - hl + r}};
    for (int k = 0; k < 4; ++k) {
        for (int s = 0; s <= 4; ++s) {
            // Corner k sweeps 90 degrees from k * 90 - 90 in steps of 22.5: the lower right from
            // -90 to 0, the upper right from 0 to 90. That makes 5 points a corner, 20 in total.
            const float a = (static_cast<float>(k) * 90.0f - 90.0f + static_cast<float>(s) * 22.5f) * engine::Deg2Rad;
            points.push_back(corners[k] + Vec2{std::cos(a), std::sin(a)} * r);
        }
    }
    return points;
}

// Trapezoid between heights y0 (width w0) and y1 (width w1).
std::vector<Vec2> Trapezoid(float y0, float w0, float y1, float w1) {
    // Counter-clockwise as long as y0 is below y1, so callers pass the rear edge first.
    return {{-w0 * 0.5f, y0}, {w0 * 0.5f, y0}, {w1 * 0.5f, y1}, {-w1 * 0.5f, y1}};
}

std::vector<Vec2> Disc(Vec2 c, float r, int segments = 12) {
    std::vector<Vec2> points;
    for (int i = 0; i < segments; ++i) {
        // The full turn is left out, since it would repeat the first point; 12 segments step by 30
        // degrees.
        const float a = static_cast<float>(i) * 2.0f * engine::Pi / static_cast<float>(segments);
        points.push_back(c + Vec2{std::cos(a), std::sin(a)} * r);
    }
    return points;
}

Color Shade(Color c, float f) {
    auto ch = [f](std::uint8_t v) {
        // Clamped before the cast, because a float beyond 255 has no defined value as a byte: 230
        // * 1.15 is 264.5 and becomes 255.
        return static_cast<std::uint8_t>(std::clamp(static_cast<float>(v) * f, 0.0f, 255.0f));
    };
    return {ch(c.r), ch(c.g), ch(c.b), c.a};
}

}  // namespace

std::vector<Vec2> CarOutline(const CarData& car) {
    const float hw = car.size.x * 0.5f;
    const float hl = car.size.y * 0.5f;
    // Chamfers keep this at 8 points; a Rounded body has 20, so shapes drawn rounded collide with
    // a chamfered approximation. Racer and buggy outlines span the full size, since their wheels
    // reach beyond their bodies.
    switch (car.look.shape) {
        case Shape::Sports: return Chamfered({}, hw, hl, hw * 0.55f, hw * 0.25f);
        case Shape::Racer: return Chamfered({}, hw, hl, hw * 0.2f, hw * 0.1f);
        case Shape::Van:
        case Shape::Pickup: return Chamfered({}, hw, hl, hw * 0.15f, hw * 0.1f);
        case Shape::Buggy: return Chamfered({}, hw, hl, hw * 0.45f, hw * 0.45f);
        default: return Chamfered({}, hw, hl, hw * 0.35f, hw * 0.3f);
    }
}

std::vector<CarPart> CarDrawing(const CarData& car) {
    const CarLook& look = car.look;
    const float w = car.size.x;
    const float l = car.size.y;
    const float hw = w * 0.5f;
    const float hl = l * 0.5f;
    std::vector<CarPart> parts;
    auto add = [&](CarPart::Layer layer, std::vector<Vec2> points, Color colour) {
        parts.push_back({layer, std::move(points), colour});
    };
    auto detail = [&](std::vector<Vec2> points, Color colour) { add(CarPart::Layer::Detail, std::move(points), colour); };

    std::vector<Vec2> shadow = CarOutline(car);
    // Scaled about the origin first, then moved, so the offset is not enlarged. With length 0.6
    // and offset y -0.05 the front edge lands at 0.268, under the car, and the rear at -0.368,
    // showing 0.068 behind it.
    for (Vec2& p : shadow) p = p * 1.06f + look.shadowOffset;
    add(CarPart::Layer::Shadow, shadow, Color{0, 0, 0, static_cast<std::uint8_t>(look.shadowAlpha * 255.0f)});

    const Color tyre = Color::Hex(0x222428);
    const bool openWheels = look.shape == Shape::Racer || look.shape == Shape::Buggy;
    if (openWheels) {
        // tw and tl are half sizes, so a tyre centred at hw - tw has its outer edge at hw. The
        // body, added later, covers the inner edges.
        const float tw = w * 0.16f;
        const float tl = l * 0.12f;
        for (float sx : {-1.0f, 1.0f}) {
            for (float sy : {-1.0f, 1.0f}) detail(Rect({sx * (hw - tw), sy * hl * 0.62f}, tw, tl), tyre);
        }
    }

    switch (look.shape) {
        case Shape::Racer: {
            add(CarPart::Layer::Body, Chamfered({}, hw * 0.45f, hl * 0.95f, hw * 0.3f, hw * 0.1f), look.body);
            detail(Rect({0.0f, hl * 0.88f}, hw * 0.95f, l * 0.04f), look.accent);   // front wing
            detail(Rect({0.0f, -hl * 0.9f}, hw * 0.85f, l * 0.055f), look.accent);  // rear wing
            detail(Disc({0.0f, -hl * 0.05f}, hw * 0.28f), look.windows);            // cockpit
            detail(Rect({0.0f, hl * 0.45f}, hw * 0.08f, hl * 0.3f), look.accent);   // nose stripe
            break;
        }
        case Shape::Buggy: {
            add(CarPart::Layer::Body, Rounded({}, hw * 0.8f, hl * 0.85f, hw * 0.45f), look.body);
            detail(Trapezoid(hl * 0.05f, w * 0.6f, hl * 0.35f, w * 0.5f), look.windows);
            detail(Rect({0.0f, -hl * 0.15f}, hw * 0.75f, l * 0.035f), look.accent);  // roll bar
            detail(Rect({-hw * 0.6f, -hl * 0.35f}, w * 0.035f, hl * 0.22f), look.accent);
            detail(Rect({hw * 0.6f, -hl * 0.35f}, w * 0.035f, hl * 0.22f), look.accent);
            break;
        }
        case Shape::Van: {
            add(CarPart::Layer::Body, Rounded({}, hw, hl, hw * 0.25f), look.body);
            detail(Rounded({0.0f, -hl * 0.12f}, hw * 0.8f, hl * 0.62f, hw * 0.15f), Shade(look.body, 1.15f));  // roof
            detail(Trapezoid(hl * 0.55f, w * 0.86f, hl * 0.8f, w * 0.78f), look.windows);
            detail(Rect({0.0f, -hl * 0.12f}, hw * 0.82f, l * 0.025f), look.accent);
            break;
        }
        case Shape::Pickup: {
            add(CarPart::Layer::Body, Rounded({}, hw, hl, hw * 0.25f), look.body);
            detail(Rect({0.0f, -hl * 0.42f}, hw * 0.78f, hl * 0.45f), Shade(look.body, 0.6f));  // bed
            detail(Rect({0.0f, -hl * 0.42f}, hw * 0.5f, l * 0.02f), look.accent);
            detail(Trapezoid(hl * 0.3f, w * 0.82f, hl * 0.52f, w * 0.7f), look.windows);
            // The rear window spans -0.02 to 0.08 of hl and so covers the front edge of the bed at
            // 0.03; it has to come after the bed.
            detail(Trapezoid(-hl * 0.02f, w * 0.74f, hl * 0.08f, w * 0.78f), look.windows);
            break;
        }
        case Shape::Sports: {
            // Same cuts as the Sports case in CarOutline; change both together, or the drawn body
            // and the collision shape drift apart.
            add(CarPart::Layer::Body, Chamfered({}, hw, hl, hw * 0.55f, hw * 0.25f), look.body);
            detail(Rect({-hw * 0.22f, 0.0f}, w * 0.05f, hl * 0.98f), look.accent);  // stripes under the glass
            detail(Rect({hw * 0.22f, 0.0f}, w * 0.05f, hl * 0.98f), look.accent);
            detail(Trapezoid(-hl * 0.05f, w * 0.7f, hl * 0.25f, w * 0.58f), look.windows);
            detail(Trapezoid(-hl * 0.45f, w * 0.6f, -hl * 0.3f, w * 0.66f), look.windows);
            break;
        }
        case Shape::Hatch: {
            add(CarPart::Layer::Body, Rounded({}, hw, hl, hw * 0.55f), look.body);
            detail(Trapezoid(hl * 0.12f, w * 0.8f, hl * 0.42f, w * 0.66f), look.windows);
            detail(Trapezoid(-hl * 0.78f, w * 0.66f, -hl * 0.58f, w * 0.76f), look.windows);
            detail(Rect({0.0f, -hl * 0.2f}, hw * 0.7f, hl * 0.3f), Shade(look.body, 1.12f));  // roof
            break;
        }
        default: {  // sedan, taxi, cruiser
            add(CarPart::Layer::Body, Rounded({}, hw, hl, hw * 0.4f), look.body);
            detail(Trapezoid(hl * 0.12f, w * 0.8f, hl * 0.4f, w * 0.66f), look.windows);
            detail(Trapezoid(-hl * 0.62f, w * 0.66f, -hl * 0.42f, w * 0.76f), look.windows);
            // Spans -0.42 to 0.12 of hl, so it meets the rear window and the windscreen edge to
            // edge.
            detail(Rect({0.0f, -hl * 0.15f}, hw * 0.74f, hl * 0.27f), Shade(look.body, 1.1f));  // roof
            if (look.shape == Shape::Taxi) {
                detail(Rect({0.0f, -hl * 0.15f}, hw * 0.4f, hl * 0.1f), look.accent);  // roof sign
                for (int i = 0; i < 4; ++i) {
                    const float x = -hw * 0.75f + static_cast<float>(i) * hw * 0.5f;
                    detail(Rect({x, hl * 0.62f}, hw * 0.12f, l * 0.02f), Color::Hex(0x1a1a1a));
                }
            } else if (look.shape == Shape::Cruiser) {
                // Two bars of half width 0.3 hw, centred 0.3 hw to either side, meet at the
                // middle.
                detail(Rect({-hw * 0.3f, -hl * 0.15f}, hw * 0.3f, hl * 0.08f), Color::Hex(0xff2a2a));
                detail(Rect({hw * 0.3f, -hl * 0.15f}, hw * 0.3f, hl * 0.08f), Color::Hex(0x2a6bff));
            } else {
                detail(Rect({0.0f, hl * 0.7f}, hw * 0.08f, hl * 0.22f), look.accent);  // bonnet stripe
            }
            break;
        }
    }

    // Lights last, on top of everything.
    const float lw = w * 0.13f;
    const float lh = l * 0.025f;
    // Racer and buggy bodies are narrower than the car, so their lights sit closer to the middle.
    const float lightX = openWheels ? hw * 0.25f : hw * 0.62f;
    for (float sx : {-1.0f, 1.0f}) {
        // lh is a half height: an inset of 1.6 lh leaves a gap of 0.6 lh to the car's end.
        detail(Rect({sx * lightX, hl - lh * 1.6f}, lw, lh), look.headLights);
        detail(Rect({sx * lightX, -hl + lh * 1.6f}, lw, lh), look.tailLights);
    }
    return parts;
}

}  // namespace game
