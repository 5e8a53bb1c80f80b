#pragma once
// A ribbon behind a moving object: points are left in the world as the object
// moves and fade out over the trail's time (scaled game time, so trails stop
// with the game). Emitting can be switched off and on: while off, no points
// are added and the ribbon left behind fades away.
#include <SDL.h>

#include <deque>
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

class TrailRenderer : public Renderer {
public:
    [[nodiscard]] float Time() const { return time_; }
    void SetTime(float seconds) { time_ = seconds > 0.0f ? seconds : time_; }
    // Width in world units at the object and at the tail.
    void SetWidth(float start, float end) { startWidth_ = start; endWidth_ = end; }
    [[nodiscard]] float StartWidth() const { return startWidth_; }
    void SetColors(Color start, Color end) { startColor_ = start; endColor_ = end; }
    [[nodiscard]] Color StartColor() const { return startColor_; }
    // A new point is left once the object is this far from the last one.
    void SetMinVertexDistance(float d) { minVertexDistance_ = d; }
    // Most segments drawn: long trails are drawn through every few points.
    // Translucent triangles are costly on the software renderer.
    void SetMaxSegments(int segments) { maxSegments_ = segments < 1 ? 1 : segments; }

    [[nodiscard]] bool Emitting() const { return emitting_; }
    void SetEmitting(bool on);
    void Clear() { points_.clear(); }
    [[nodiscard]] std::size_t PointCount() const { return points_.size(); }

    void OnEnable() override;
    void LateUpdate() override;
    void Draw(RenderContext& context) override;

private:
    struct Point {
        Vec2 position;
        double time;
    };
    void Age(double now);

    float time_ = 0.5f;
    float startWidth_ = 0.2f;
    float endWidth_ = 0.0f;
    Color startColor_{255, 255, 255, 160};
    Color endColor_{255, 255, 255, 0};
    float minVertexDistance_ = 0.05f;
    int maxSegments_ = 16;
    bool emitting_ = true;
    std::vector<Point> points_;  // oldest first
    std::vector<Point> drawn_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace engine
