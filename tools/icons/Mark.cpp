/*
 * Builds the mark as an ordered list of shapes on the unit square, where later shapes cover
 * earlier ones. Tile, road, dashes and cars all take their positions from one parametric curve,
 * Loop, so changing its formula moves everything on the road together.
 */
#include "tools/icons/Mark.h"

#include <cmath>
#include <numbers>

namespace tools::icons {
namespace {

// The main theme's colours, so the icon matches the first race.
constexpr Rgba kMeadow{0x5F, 0xB8, 0x6B, 255};
constexpr Rgba kMeadowDark{0x2F, 0x6B, 0x3A, 255};
constexpr Rgba kRoad{0x3B, 0x42, 0x50, 255};
constexpr Rgba kRoadLine{0xF4, 0xF1, 0xE8, 255};
constexpr Rgba kSun{0xFF, 0xD1, 0x66, 255};
constexpr Rgba kCoral{0xEF, 0x6F, 0x6C, 255};
constexpr Rgba kShade{0x00, 0x00, 0x00, 60};

constexpr double kPi = std::numbers::pi;

// A figure eight lying on its side (a stretched lemniscate), crossing at the centre.
Point Loop(double t) {
    const double d = 1 + std::sin(t) * std::sin(t);
    return {0.5 + 0.32 * std::cos(t) / d, 0.5 + 0.58 * std::sin(t) * std::cos(t) / d};
}
// Direction of travel in radians, from the chord between two points just either side of t.
double Heading(double t) {
    const Point a = Loop(t - 1e-4);
    const Point b = Loop(t + 1e-4);
    return std::atan2(b.y - a.y, b.x - a.x);
}

std::vector<Point> LoopPath(int steps) {
    std::vector<Point> path;
    // Stops one step short of 2 pi, because the closed stroke joins the last point back to the
    // first.
    for (int i = 0; i < steps; ++i) path.push_back(Loop(2 * kPi * i / steps));
    return path;
}

// The centre line: dashes measured along the path, so they stay even round the bends.
void AddDashes(Picture& picture) {
    constexpr int kSteps = 1200;
    constexpr double kDash = 0.035;
    constexpr double kGap = 0.03;
    std::vector<Point> dash;
    double along = 0;
    Point last = Loop(0);
    for (int i = 0; i <= kSteps; ++i) {
        const Point p = Loop(2 * kPi * i / kSteps);
        along += std::hypot(p.x - last.x, p.y - last.y);
        last = p;
        // One dash and gap span 0.065, so at along = 0.07 the remainder is 0.005 and a second dash
        // has begun.
        const bool on = std::fmod(along, kDash + kGap) < kDash;
        if (on) {
            dash.push_back(p);
        } else if (!dash.empty()) {
            picture.push_back(Stroke(dash, 0.016, kRoadLine, false));
            dash.clear();
        }
    }
    // The lap can end in the middle of a dash, which no gap has flushed yet.
    if (!dash.empty()) picture.push_back(Stroke(dash, 0.016, kRoadLine, false));
}

void AddCar(Picture& picture, double t, Rgba body) {
    const Point at = Loop(t);
    const double heading = Heading(t);
    const double c = std::cos(heading);
    const double s = std::sin(heading);
    auto ahead = [&](double forward) { return Point{at.x + forward * c, at.y + forward * s}; };
    // The shadow goes in before the body, shifted in picture axes, so it falls the same way
    // whatever the heading.
    picture.push_back(RoundedRect({at.x + 0.006, at.y + 0.01}, 0.17, 0.1, 0.03, heading, kShade));
    picture.push_back(RoundedRect(at, 0.17, 0.1, 0.03, heading, body));
    picture.push_back(RoundedRect(ahead(0.025), 0.035, 0.075, 0.012, heading, kRoad));   // windscreen
    picture.push_back(RoundedRect(ahead(-0.055), 0.022, 0.07, 0.01, heading, kRoad));    // rear window
}

}  // namespace

Picture GameMark() {
    Picture picture;
    picture.push_back(RoundedRect({0.5, 0.5}, 0.88, 0.88, 0.2, 0, kMeadow));
    const std::vector<Point> path = LoopPath(360);
    picture.push_back(Stroke(path, 0.16, kMeadowDark, true));
    // The narrower road over the dark stroke leaves an edge of (0.16 - 0.12) / 2 = 0.02 on each
    // side.
    picture.push_back(Stroke(path, 0.12, kRoad, true));
    AddDashes(picture);
    AddCar(picture, -0.75, kSun);
    // Half a lap after the first car, which puts it at the mirrored spot on the left bend.
    AddCar(picture, kPi - 0.75, kCoral);
    return picture;
}

}  // namespace tools::icons
