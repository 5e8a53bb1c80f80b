#pragma once
// A picture as a list of flat shapes on a unit square (x right, y down), so
// the same drawing becomes a PNG at any size and an SVG.
#include <cstdint>
#include <string>
#include <vector>

namespace tools::icons {

struct Point {
    double x = 0;
    double y = 0;
};

struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
};

struct Shape {
    enum class Kind { Polygon, Stroke, Disc };
    Kind kind = Kind::Polygon;
    std::vector<Point> points;  // polygon corners, stroke path, or the disc's centre
    double width = 0;           // stroke width, or the disc's radius
    bool closed = false;        // a stroke that returns to its first point
    Rgba colour;
};

using Picture = std::vector<Shape>;

// Shape builders for the mark.
[[nodiscard]] Shape Polygon(std::vector<Point> points, Rgba colour);
[[nodiscard]] Shape Stroke(std::vector<Point> path, double width, Rgba colour, bool closed);
[[nodiscard]] Shape Disc(Point centre, double radius, Rgba colour);
// A rectangle with round corners, turned by angle (radians) about its centre.
[[nodiscard]] Shape RoundedRect(Point centre, double w, double h, double radius, double angle, Rgba colour);

}  // namespace tools::icons
