/*
 * Builds the flat shapes that make up a Picture. A rounded rectangle is not a kind of its own: it
 * is expanded here into a turned polygon, so drawing code needs no case for it.
 */
#include "tools/icons/Shapes.h"

#include <cmath>
#include <numbers>

namespace tools::icons {

Shape Polygon(std::vector<Point> points, Rgba colour) {
    return {Shape::Kind::Polygon, std::move(points), 0, true, colour};
}

Shape Stroke(std::vector<Point> path, double width, Rgba colour, bool closed) {
    return {Shape::Kind::Stroke, std::move(path), width, closed, colour};
}

Shape Disc(Point centre, double radius, Rgba colour) { return {Shape::Kind::Disc, {centre}, radius, true, colour}; }

Shape RoundedRect(Point centre, double w, double h, double radius, double angle, Rgba colour) {
    constexpr int kArc = 8;  // points per corner: smooth at 512 px
    // Half extents of the corner centres. The radius should not exceed half the shorter side, or
    // these turn negative and the corners cross.
    const double hw = w / 2 - radius;
    const double hh = h / 2 - radius;
    const Point corners[4] = {{hw, hh}, {-hw, hh}, {-hw, -hh}, {hw, -hh}};
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    std::vector<Point> points;
    for (int k = 0; k < 4; ++k) {
        for (int i = 0; i <= kArc; ++i) {
            // Corner k sweeps the quarter turn starting at k * 90 degrees: k = 1, i = 4 gives 135
            // degrees.
            const double a = (k + static_cast<double>(i) / kArc) * std::numbers::pi / 2;
            const double x = corners[k].x + radius * std::cos(a);
            const double y = corners[k].y + radius * std::sin(a);
            points.push_back({centre.x + x * c - y * s, centre.y + x * s + y * c});
        }
    }
    return Polygon(std::move(points), colour);
}

}  // namespace tools::icons
