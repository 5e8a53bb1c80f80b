#include "engine/render/TrailRenderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Painter.h"

namespace engine {
namespace {
double Now(const Component& c) { return c.gameObject().world().Clock().time; }
}  // namespace

void TrailRenderer::OnEnable() {
    points_.clear();
    points_.reserve(128);  // more than half a second of points at any speed a car drives
    if (emitting_) points_.push_back({transform().Position(), Now(*this)});
}

void TrailRenderer::SetEmitting(bool on) {
    if (on == emitting_) return;
    emitting_ = on;
    // The ribbon starts again where the object is now.
    if (on && IsLive()) points_.push_back({transform().Position(), Now(*this)});
}

void TrailRenderer::Age(double now) {
    // Erasing from the front of a vector keeps its storage: a steady trail allocates nothing.
    const auto alive = std::find_if(points_.begin(), points_.end(),
                                    [&](const Point& p) { return now - p.time <= static_cast<double>(time_); });
    points_.erase(points_.begin(), alive);
}

void TrailRenderer::LateUpdate() {
    const double now = Now(*this);
    if (emitting_) {
        const Vec2 p = transform().Position();
        if (points_.empty() || Vec2::Distance(points_.back().position, p) >= minVertexDistance_) points_.push_back({p, now});
    }
    Age(now);
}

void TrailRenderer::Draw(RenderContext& ctx) {
    const double now = Now(*this);
    // The head follows the object between points.
    drawn_.assign(points_.begin(), points_.end());
    if (emitting_ && !points_.empty()) drawn_.push_back({transform().Position(), now});
    if (drawn_.size() > static_cast<std::size_t>(maxSegments_) + 1) {
        // Every few points, always keeping the tail and the head.
        const std::size_t n = drawn_.size();
        const auto segs = static_cast<std::size_t>(maxSegments_);
        std::vector<Point> thin;
        thin.reserve(segs + 1);
        for (std::size_t k = 0; k <= segs; ++k) thin.push_back(drawn_[k * (n - 1) / segs]);
        drawn_.swap(thin);
    }
    const std::size_t n = drawn_.size();
    if (n < 2) return;
    vertices_.clear();
    indices_.clear();
    const float ppu = ctx.view.pixelsPerUnit;
    // Edge points of the ribbon at each point, and its fade there.
    auto edges = [&](std::size_t i, Vec2& left, Vec2& right, float& age) {
        const Point& p = drawn_[i];
        const Vec2 prev = drawn_[i == 0 ? 0 : i - 1].position;
        const Vec2 next = drawn_[i + 1 < n ? i + 1 : i].position;
        Vec2 dir = (next - prev).Normalized();
        if (dir.SqrLength() == 0.0f) dir = {1, 0};
        age = std::clamp(static_cast<float>((now - p.time) / static_cast<double>(time_)), 0.0f, 1.0f);
        const float half = Lerp(startWidth_, endWidth_, age) * 0.5f * ppu;
        const Vec2 px = ctx.view.WorldToPixel(p.position);
        // World y is up and pixel y is down: the normal flips with it.
        const Vec2 nrm{dir.y * half, dir.x * half};
        left = px + nrm;
        right = px - nrm;
    };
    Vec2 l0;
    Vec2 r0;
    float a0 = 0.0f;
    edges(0, l0, r0, a0);
    for (std::size_t i = 1; i < n; ++i) {
        Vec2 l1;
        Vec2 r1;
        float a1 = 0.0f;
        edges(i, l1, r1, a1);
        // One colour per segment: gradients inside translucent triangles cost
        // the software renderer twice as much.
        const Color c = Color::Lerp(startColor_, endColor_, (a0 + a1) * 0.5f);
        const SDL_Color sc{c.r, c.g, c.b, c.a};
        const int b = static_cast<int>(vertices_.size());
        vertices_.push_back({{l0.x, l0.y}, sc, {0, 0}});
        vertices_.push_back({{r0.x, r0.y}, sc, {0, 0}});
        vertices_.push_back({{r1.x, r1.y}, sc, {0, 0}});
        vertices_.push_back({{l1.x, l1.y}, sc, {0, 0}});
        indices_.insert(indices_.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
        l0 = l1;
        r0 = r1;
        a0 = a1;
    }
    ctx.painter.ThinTriangles(vertices_, indices_);
}

}  // namespace engine
