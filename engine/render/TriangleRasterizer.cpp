#include "engine/render/TriangleRasterizer.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <thread>

namespace engine {
namespace {

constexpr int kBits = 8;  // fixed point of the edge functions (positions themselves are whole pixels)
constexpr std::int64_t kOne = std::int64_t{1} << kBits;
constexpr std::int64_t kHalf = kOne / 2;
// Positions further out than this (pixels) are cut back to a band around the
// image first, so that the edge functions below stay well inside 64 bits.
constexpr double kReach = 1 << 20;
constexpr double kBand = 1 << 19;

std::int64_t FloorDiv(std::int64_t n, std::int64_t d) {  // d > 0
    const std::int64_t q = n / d;
    return (n % d != 0 && n < 0) ? q - 1 : q;
}

// floor(n / d) while n grows by the same step every row: exact, without a
// division per row.
struct RowBound {
    std::int64_t q = 0;
    std::int64_t rem = 0;  // n - q * d, in [0, d)
    std::int64_t d = 1;
    std::int64_t dq = 0;
    std::int64_t dr = 0;

    void Start(std::int64_t n, std::int64_t step, std::int64_t divisor) {
        d = divisor;
        q = FloorDiv(n, d);
        rem = n - q * d;
        dq = FloorDiv(step, d);
        dr = step - dq * d;
    }
    void Next() {
        rem += dr;
        const bool carry = rem >= d;
        q += dq + (carry ? 1 : 0);
        rem -= carry ? d : 0;
    }
    // A bound that never binds: stands in for a missing edge.
    void Never(std::int64_t value) {
        q = value;
        rem = dq = dr = 0;
        d = 1;
    }
};

std::uint32_t Pack(unsigned r, unsigned g, unsigned b, unsigned a) { return a << 24 | r << 16 | g << 8 | b; }

// Source over destination as SDL's blend mode does it: the source colour
// premultiplied (src = r * a / 255 per channel, packed), the destination
// scaled by 255 - a, both rounded down. Two channels at a time, 16 bits each.
inline std::uint32_t BlendOver(std::uint32_t dst, std::uint32_t src, std::uint32_t keep) {
    // x / 255 for x <= 255 * 255, exactly, in each 16-bit lane.
    auto div255 = [](std::uint32_t x) { return ((x + 0x00010001u + ((x >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu; };
    const std::uint32_t rb = div255((dst & 0x00FF00FFu) * keep);
    const std::uint32_t ag = div255(((dst >> 8) & 0x00FF00FFu) * keep);
    return src + (rb | ag << 8);
}

// The packed source of BlendOver.
std::uint32_t Premultiplied(unsigned r, unsigned g, unsigned b, unsigned a) {
    return Pack(r * a / 255, g * a / 255, b * a / 255, a);
}

// Rows a worker takes at a time: small enough to share uneven work, large
// enough that walking the draws per band costs little.
constexpr int kBandRows = 64;

struct Fixed {
    std::int64_t x;
    std::int64_t y;
    SDL_Color c;
};

bool SameColor(SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

std::uint8_t Channel(float v) { return static_cast<std::uint8_t>(std::clamp(v + 0.5f, 0.0f, 255.0f)); }

}  // namespace

TriangleRasterizer::TriangleRasterizer(std::uint32_t* pixels, int width, int height, int pitch)
    : pixels_(pixels), width_(std::max(width, 0)), height_(std::max(height, 0)), pitch_(pitch), clip_{0, 0, width_, height_} {}

void TriangleRasterizer::SetClip(const SDL_Rect* clip) {
    const SDL_Rect all{0, 0, width_, height_};
    if (clip == nullptr) {
        clip_ = all;
        return;
    }
    if (SDL_IntersectRect(clip, &all, &clip_) == SDL_FALSE) clip_ = {0, 0, 0, 0};
}

void TriangleRasterizer::Clear(Color color) {
    if (width_ == 0 || height_ == 0) return;
    Draw d{};
    d.kind = Draw::Kind::Rect;
    d.blend = false;
    d.color = {color.r, color.g, color.b, color.a};
    d.x0 = 0;
    d.x1 = width_;
    d.y0 = 0;
    d.y1 = height_;
    draws_.push_back(d);
}

void TriangleRasterizer::FillRect(const SDL_FRect& rect, Color color) {
    if (!std::isfinite(rect.x) || !std::isfinite(rect.y) || !std::isfinite(rect.w) || !std::isfinite(rect.h)) return;
    // Pixels whose centre lies in [x, x + w), as the triangles count them.
    auto first = [](double edge, int lo, int hi) {
        return static_cast<int>(std::clamp(std::ceil(edge - 0.5), static_cast<double>(lo), static_cast<double>(hi)));
    };
    Draw d{};
    d.kind = Draw::Kind::Rect;
    d.blend = color.a != 255;
    d.color = {color.r, color.g, color.b, color.a};
    d.x0 = first(rect.x, clip_.x, clip_.x + clip_.w);
    d.x1 = first(static_cast<double>(rect.x) + static_cast<double>(rect.w), clip_.x, clip_.x + clip_.w);
    d.y0 = first(rect.y, clip_.y, clip_.y + clip_.h);
    d.y1 = first(static_cast<double>(rect.y) + static_cast<double>(rect.h), clip_.y, clip_.y + clip_.h);
    if (d.x0 >= d.x1 || d.y0 >= d.y1 || color.a == 0) return;
    draws_.push_back(d);
}

void TriangleRasterizer::Triangles(std::span<const SDL_Vertex> vertices, std::span<const int> indices, bool blend) {
    auto point = [&](std::size_t i) {
        const SDL_Vertex& v = vertices[i];
        return Point{v.position.x, v.position.y, v.color};
    };
    if (indices.empty()) {
        for (std::size_t i = 0; i + 2 < vertices.size(); i += 3) AddClipped(point(i), point(i + 1), point(i + 2), blend);
        return;
    }
    const std::size_t n = vertices.size();
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const int a = indices[i];
        const int b = indices[i + 1];
        const int c = indices[i + 2];
        if (a < 0 || b < 0 || c < 0 || static_cast<std::size_t>(a) >= n || static_cast<std::size_t>(b) >= n ||
            static_cast<std::size_t>(c) >= n) {
            continue;
        }
        AddClipped(point(static_cast<std::size_t>(a)), point(static_cast<std::size_t>(b)), point(static_cast<std::size_t>(c)), blend);
    }
}

void TriangleRasterizer::AddClipped(const Point& p0, const Point& p1, const Point& p2, bool blend) {
    bool far = false;
    for (const Point* p : {&p0, &p1, &p2}) {
        if (!std::isfinite(p->x) || !std::isfinite(p->y)) return;
        far = far || std::fabs(p->x) > kReach || std::fabs(p->y) > kReach;
    }
    if (!far) {
        AddTriangle(p0, p1, p2, blend);
        return;
    }
    // Cut against the four sides of the band (each cut adds at most one
    // corner), then draw the piece as a fan: its inner edges are shared
    // exactly, so nothing is drawn twice.
    std::array<Point, 8> poly{p0, p1, p2};
    std::array<Point, 8> next{};
    std::size_t count = 3;
    auto lerp = [](const Point& a, const Point& b, double t) {
        auto mix = [t](std::uint8_t x, std::uint8_t y) {
            return static_cast<std::uint8_t>(std::clamp(x + (y - x) * t + 0.5, 0.0, 255.0));
        };
        return Point{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t,
                     SDL_Color{mix(a.color.r, b.color.r), mix(a.color.g, b.color.g), mix(a.color.b, b.color.b),
                               mix(a.color.a, b.color.a)}};
    };
    for (int side = 0; side < 4 && count > 0; ++side) {
        // How far inside this side a point is: kept when not negative.
        auto inside = [side](const Point& p) {
            switch (side) {
                case 0: return p.x + kBand;
                case 1: return kBand - p.x;
                case 2: return p.y + kBand;
                default: return kBand - p.y;
            }
        };
        std::size_t kept = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const Point& a = poly[i];
            const Point& b = poly[(i + 1) % count];
            const double da = inside(a);
            const double db = inside(b);
            if (da >= 0.0) next[kept++] = a;
            if ((da >= 0.0) != (db >= 0.0)) next[kept++] = lerp(a, b, da / (da - db));
        }
        poly = next;
        count = kept;
    }
    for (std::size_t i = 1; i + 1 < count; ++i) AddTriangle(poly[0], poly[i], poly[i + 1], blend);
}

void TriangleRasterizer::AddTriangle(const Point& p0, const Point& p1, const Point& p2, bool blend) {
    if (clip_.w <= 0 || clip_.h <= 0) return;
    auto fixed = [](const Point& p) {
        // Whole pixels, the fraction dropped as SDL's software renderer drops
        // it: a still image drawn here or by SDL (its fallback) looks the same.
        auto round = [](double v) { return static_cast<std::int64_t>(v) * kOne; };
        return Fixed{round(p.x), round(p.y), p.color};
    };
    std::array<Fixed, 3> v{fixed(p0), fixed(p1), fixed(p2)};
    std::int64_t area = (v[1].x - v[0].x) * (v[2].y - v[0].y) - (v[1].y - v[0].y) * (v[2].x - v[0].x);
    if (area == 0) return;
    if (area < 0) {
        std::swap(v[1], v[2]);
        area = -area;
    }
    const bool flat = SameColor(v[0].c, v[1].c) && SameColor(v[1].c, v[2].c);
    if (flat && blend && v[0].c.a == 0) return;

    // Pixels whose centres lie inside the bounding box, inside the clip.
    const std::int64_t minX = std::min({v[0].x, v[1].x, v[2].x});
    const std::int64_t maxX = std::max({v[0].x, v[1].x, v[2].x});
    const std::int64_t minY = std::min({v[0].y, v[1].y, v[2].y});
    const std::int64_t maxY = std::max({v[0].y, v[1].y, v[2].y});
    Draw d{};
    d.x0 = static_cast<int>(std::max<std::int64_t>(clip_.x, -FloorDiv(kHalf - minX, kOne)));
    d.x1 = static_cast<int>(std::min<std::int64_t>(clip_.x + clip_.w, FloorDiv(maxX - kHalf, kOne) + 1));
    d.y0 = static_cast<int>(std::max<std::int64_t>(clip_.y, -FloorDiv(kHalf - minY, kOne)));
    d.y1 = static_cast<int>(std::min<std::int64_t>(clip_.y + clip_.h, FloorDiv(maxY - kHalf, kOne) + 1));
    if (d.x0 >= d.x1 || d.y0 >= d.y1) return;

    // Edge i runs from v[i] to v[i+1]: a*x + r >= 0 inside, for the pixel x
    // on the current row.
    for (std::size_t i = 0; i < 3; ++i) {
        const Fixed& s = v[i];
        const Fixed& e = v[(i + 1) % 3];
        const std::int64_t ea = s.y - e.y;
        const std::int64_t eb = e.x - s.x;
        // A centre exactly on a left edge, or on a top edge, is inside; on the others it is not.
        const bool topLeft = ea > 0 || (ea == 0 && eb > 0);
        d.edges[i] = {ea * kOne, ea * (kHalf - s.x) + eb * (d.y0 * kOne + kHalf - s.y) + (topLeft ? 0 : -1), eb * kOne};
    }
    d.blend = blend;
    d.color = v[0].c;
    d.kind = flat ? Draw::Kind::Flat : Draw::Kind::Shaded;
    if (!flat) {
        // c = c0 + w1 (c1 - c0) + w2 (c2 - c0), the weights from the edges facing v1 and v2.
        const double e20x = static_cast<double>(v[2].y - v[0].y);
        const double e20y = static_cast<double>(v[0].x - v[2].x);
        const double e01x = static_cast<double>(v[0].y - v[1].y);
        const double e01y = static_cast<double>(v[1].x - v[0].x);
        auto channels = [](SDL_Color c) { return std::array<double, 4>{double(c.r), double(c.g), double(c.b), double(c.a)}; };
        const auto c0 = channels(v[0].c);
        const auto c1 = channels(v[1].c);
        const auto c2 = channels(v[2].c);
        const double perPixel = static_cast<double>(kOne) / static_cast<double>(area);
        for (std::size_t k = 0; k < 4; ++k) {
            d.gx[k] = static_cast<float>((e20x * (c1[k] - c0[k]) + e01x * (c2[k] - c0[k])) * perPixel);
            d.gy[k] = static_cast<float>((e20y * (c1[k] - c0[k]) + e01y * (c2[k] - c0[k])) * perPixel);
        }
        d.originX = v[0].x;
        d.originY = v[0].y;
    }
    draws_.push_back(d);
}

void TriangleRasterizer::DrawRows(const Draw& d, int top, int bottom) const {
    const SDL_Color c = d.color;
    const std::uint32_t packed = Pack(c.r, c.g, c.b, c.a);
    const bool solid = !d.blend || c.a == 255;
    const std::uint32_t src = Premultiplied(c.r, c.g, c.b, c.a);
    const std::uint32_t keep = 255u - c.a;
    if (d.kind == Draw::Kind::Rect) {
        for (int y = top; y < bottom; ++y) {
            std::uint32_t* row = pixels_ + static_cast<std::ptrdiff_t>(y) * pitch_;
            if (solid) {
                std::fill(row + d.x0, row + d.x1, packed);
            } else {
                for (int x = d.x0; x < d.x1; ++x) row[x] = BlendOver(row[x], src, keep);
            }
        }
        return;
    }
    // Edges rising to the right bound each row's span from the left, the
    // others from the right: a triangle has one or two of each. Level edges
    // only cut off rows.
    std::array<RowBound, 2> lower;
    std::array<RowBound, 2> upper;
    lower[1].Never(-std::int64_t{d.x0});  // -q <= x0
    upper[1].Never(std::int64_t{d.x1});   // q + 1 > x1
    std::int64_t first = top;
    std::int64_t last = bottom;  // exclusive
    for (const Edge& e : d.edges) {
        if (e.a != 0) continue;
        const std::int64_t r = e.r + (top - d.y0) * e.step;  // inside on rows top + k with r + k step >= 0
        if (e.step > 0) first = std::max(first, top + FloorDiv(-r + e.step - 1, e.step));
        if (e.step < 0) last = std::min(last, top + FloorDiv(r, -e.step) + 1);
    }
    if (first >= last) return;
    std::size_t lowers = 0;
    std::size_t uppers = 0;
    for (const Edge& e : d.edges) {
        const std::int64_t r = e.r + (first - d.y0) * e.step;
        if (e.a > 0 && lowers < 2) lower[lowers++].Start(r, e.step, e.a);  // x >= -floor(r / a)
        if (e.a < 0 && uppers < 2) upper[uppers++].Start(r, e.step, -e.a);  // x <= floor(r / -a)
    }
    const bool flat = d.kind == Draw::Kind::Flat;
    for (auto y = static_cast<int>(first); y < static_cast<int>(last); ++y) {
        const std::int64_t lo = std::max({std::int64_t{d.x0}, -lower[0].q, -lower[1].q});
        const std::int64_t hi = std::min({std::int64_t{d.x1}, upper[0].q + 1, upper[1].q + 1});
        if (lo < hi) {
            std::uint32_t* row = pixels_ + static_cast<std::ptrdiff_t>(y) * pitch_;
            const auto x0 = static_cast<std::ptrdiff_t>(lo);
            const auto x1 = static_cast<std::ptrdiff_t>(hi);
            if (flat) {
                if (solid) {
                    std::fill(row + x0, row + x1, packed);
                } else {
                    for (std::ptrdiff_t x = x0; x < x1; ++x) row[x] = BlendOver(row[x], src, keep);
                }
            } else {
                // The colour at this row's first pixel centre, then one step per pixel.
                const double dx = static_cast<double>(lo * kOne + kHalf - d.originX) / static_cast<double>(kOne);
                const double dy = static_cast<double>(static_cast<std::int64_t>(y) * kOne + kHalf - d.originY) / static_cast<double>(kOne);
                const std::array<double, 4> base{double(c.r), double(c.g), double(c.b), double(c.a)};
                std::array<float, 4> at{};
                for (std::size_t k = 0; k < 4; ++k) {
                    at[k] = static_cast<float>(base[k] + static_cast<double>(d.gx[k]) * dx + static_cast<double>(d.gy[k]) * dy);
                }
                for (std::ptrdiff_t x = x0; x < x1; ++x) {
                    const unsigned r = Channel(at[0]);
                    const unsigned g = Channel(at[1]);
                    const unsigned b = Channel(at[2]);
                    const unsigned a = Channel(at[3]);
                    if (!d.blend || a == 255) {
                        row[x] = Pack(r, g, b, a);
                    } else if (a != 0) {
                        row[x] = BlendOver(row[x], Premultiplied(r, g, b, a), 255u - a);
                    }
                    for (std::size_t k = 0; k < 4; ++k) at[k] += d.gx[k];
                }
            }
        }
        lower[0].Next();
        lower[1].Next();
        upper[0].Next();
        upper[1].Next();
    }
}

void TriangleRasterizer::DrawBand(int top, int bottom) const {
    for (const Draw& d : draws_) {
        const int y0 = std::max(d.y0, top);
        const int y1 = std::min(d.y1, bottom);
        if (y0 < y1) DrawRows(d, y0, y1);
    }
}

void TriangleRasterizer::Finish(int threads) { FinishSome(std::chrono::steady_clock::time_point::max(), threads); }

bool TriangleRasterizer::FinishSome(std::chrono::steady_clock::time_point deadline, int threads) {
    if (draws_.empty()) return true;
    const int bands = (height_ + kBandRows - 1) / kBandRows;
    if (threads <= 0) threads = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
    threads = std::clamp(threads, 1, std::max(bands - nextBand_, 1));
    // Bands go to whichever worker is free; each pixel belongs to one band.
    // A band taken is always drawn: the deadline is looked at before taking one.
    std::atomic<int> next{nextBand_};
    const bool untimed = deadline == std::chrono::steady_clock::time_point::max();
    auto work = [&](bool first) {
        for (bool must = first; must || untimed || std::chrono::steady_clock::now() < deadline; must = false) {
            const int b = next.fetch_add(1);
            if (b >= bands) return;
            DrawBand(b * kBandRows, std::min(height_, (b + 1) * kBandRows));
        }
    };
    std::vector<std::thread> helpers;
    helpers.reserve(static_cast<std::size_t>(threads - 1));
    for (int i = 1; i < threads; ++i) helpers.emplace_back(work, false);
    work(true);
    for (std::thread& t : helpers) t.join();
    nextBand_ = std::min(next.load(), bands);
    if (nextBand_ < bands) return false;
    draws_.clear();
    nextBand_ = 0;
    return true;
}

}  // namespace engine
