/*
 * Writes a Picture as SVG text, one element per shape in list order, so later shapes cover earlier
 * ones. Unit coordinates are multiplied by size, which is also the viewBox, while colours pass
 * through Paint and point lists through Points.
 */
#include "tools/icons/Svg.h"

#include <cstdio>
#include <sstream>

namespace tools::icons {
namespace {

std::string Hex(const Rgba& c) {
    // Exactly fits the hash sign, six digits and the terminating zero.
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r, c.g, c.b);
    return text;
}

std::string Paint(const char* attribute, const Rgba& c) {
    std::string out = std::string(" ") + attribute + "=\"" + Hex(c) + "\"";
    // The hex colour has no alpha, so it goes in a separate attribute, left out when opaque. For
    // fill with alpha 60 this adds fill-opacity="0.235".
    if (c.a != 255) {
        char opacity[16];
        std::snprintf(opacity, sizeof opacity, "%.3f", c.a / 255.0);
        out += std::string(" ") + attribute + "-opacity=\"" + opacity + "\"";
    }
    return out;
}

std::string Points(const std::vector<Point>& points, int size) {
    std::string out;
    char pair[48];
    for (const Point& p : points) {
        // The separator is written before each pair except the first. At size 512 the point (0.5,
        // 0.5) becomes 256.00,256.00.
        std::snprintf(pair, sizeof pair, "%s%.2f,%.2f", out.empty() ? "" : " ", p.x * size, p.y * size);
        out += pair;
    }
    return out;
}

}  // namespace

std::string ToSvg(const Picture& picture, int size) {
    std::ostringstream svg;
    svg << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << size << "\" height=\"" << size << "\" viewBox=\"0 0 "
        << size << " " << size << "\">\n";
    for (const Shape& s : picture) {
        if (s.points.empty()) continue;
        switch (s.kind) {
            case Shape::Kind::Polygon:
                svg << "  <polygon points=\"" << Points(s.points, size) << "\"" << Paint("fill", s.colour) << "/>\n";
                break;
            case Shape::Kind::Disc:
                svg << "  <circle cx=\"" << s.points[0].x * size << "\" cy=\"" << s.points[0].y * size << "\" r=\""
                    << s.width * size << "\"" << Paint("fill", s.colour) << "/>\n";
                break;
            case Shape::Kind::Stroke:
                // A closed stroke becomes a polygon so that its last point joins the first. The
                // fill must be none, since SVG would otherwise fill the outline in black. Round
                // caps and joins suit strokes measured by distance from the path.
                svg << "  <" << (s.closed ? "polygon" : "polyline") << " points=\"" << Points(s.points, size)
                    << "\" fill=\"none\"" << Paint("stroke", s.colour) << " stroke-width=\"" << s.width * size
                    << "\" stroke-linecap=\"round\" stroke-linejoin=\"round\"/>\n";
                break;
        }
    }
    svg << "</svg>\n";
    return svg.str();
}

}  // namespace tools::icons
