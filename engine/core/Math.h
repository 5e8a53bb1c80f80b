/*
 * Plain vector, colour and rectangle values with the scalar helpers that go with them. Apart from
 * the compound assignments on vectors, operations leave their operands alone and return a new
 * value. Angles are passed in degrees and become radians only for the trigonometric calls.
 * Color::Lerp and InverseLerp clamp to their range, while Vec2::Lerp and the scalar Lerp
 * extrapolate when t lies outside 0 to 1.
 */
#pragma once
// Small value types shared by every engine module.
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

inline constexpr float Pi = 3.14159265358979323846f;
inline constexpr float Deg2Rad = Pi / 180.0f;
inline constexpr float Rad2Deg = 180.0f / Pi;

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    constexpr Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    constexpr Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
    constexpr bool operator==(const Vec2&) const = default;

    [[nodiscard]] float Length() const { return std::sqrt(x * x + y * y); }
    [[nodiscard]] constexpr float SqrLength() const { return x * x + y * y; }
    // A vector no longer than 1e-6 gives the zero vector instead of a division by almost nothing,
    // so callers may get length 0 rather than 1. (3, 4) gives (0.6, 0.8).
    [[nodiscard]] Vec2 Normalized() const {
        const float len = Length();
        return len > 1e-6f ? Vec2{x / len, y / len} : Vec2{};
    }
    [[nodiscard]] static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
    // The sign tells the side: (1, 0) with (0, 1) gives 1, and swapping the two gives -1.
    [[nodiscard]] static constexpr float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
    [[nodiscard]] static float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }
    [[nodiscard]] static constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
    // Rotates counter-clockwise by the angle in degrees.
    [[nodiscard]] Vec2 Rotated(float degrees) const {
        const float r = degrees * Deg2Rad;
        const float c = std::cos(r);
        const float s = std::sin(r);
        return {x * c - y * s, x * s + y * c};
    }
};

constexpr Vec2 operator*(float s, Vec2 v) { return v * s; }

struct Color {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    std::uint8_t a = 255;

    constexpr bool operator==(const Color&) const = default;

    // 0xRRGGBB or 0xRRGGBBAA written as a literal.
    static constexpr Color Hex(std::uint32_t rgb, std::uint8_t alpha = 255) {
        return {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                static_cast<std::uint8_t>(rgb), alpha};
    }
    [[nodiscard]] constexpr Color WithAlpha(std::uint8_t alpha) const { return {r, g, b, alpha}; }
    [[nodiscard]] Color WithAlpha(float alpha01) const {
        // Clamping comes first because converting an out-of-range float to an 8-bit integer is
        // undefined. Adding 0.5 rounds to nearest: 0.5 becomes 127.5, then 128.
        return {r, g, b, static_cast<std::uint8_t>(std::clamp(alpha01, 0.0f, 1.0f) * 255.0f + 0.5f)};
    }
    [[nodiscard]] static Color Lerp(Color a, Color b, float t) {
        t = std::clamp(t, 0.0f, 1.0f);
        auto mix = [t](std::uint8_t x, std::uint8_t y) {
            // The difference is taken in float because it may be negative. From 200 to 100 at 0.5
            // gives 150.5, stored as 150.
            return static_cast<std::uint8_t>(static_cast<float>(x) + (static_cast<float>(y) - static_cast<float>(x)) * t + 0.5f);
        };
        return {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), mix(a.a, b.a)};
    }
    // Multiplies every channel (tinting).
    [[nodiscard]] static constexpr Color Multiply(Color a, Color b) {
        // The products are computed as int, so they do not overflow 8 bits. 255 leaves the other
        // channel unchanged, and 128 times 128 gives 64 because the division truncates.
        return {static_cast<std::uint8_t>(a.r * b.r / 255), static_cast<std::uint8_t>(a.g * b.g / 255),
                static_cast<std::uint8_t>(a.b * b.b / 255), static_cast<std::uint8_t>(a.a * b.a / 255)};
    }
};

struct Rect {
    float x = 0.0f;  // left
    float y = 0.0f;  // top in screen space, bottom in world space
    float w = 0.0f;
    float h = 0.0f;

    constexpr bool operator==(const Rect&) const = default;
    [[nodiscard]] constexpr bool Contains(Vec2 p) const {
        // The far edges are excluded: with x = 0 and w = 10, 0 is inside and 10 is not. A
        // rectangle of zero width or height contains nothing.
        return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h;
    }
    [[nodiscard]] constexpr Vec2 Center() const { return {x + w * 0.5f, y + h * 0.5f}; }
};

[[nodiscard]] inline constexpr float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }
[[nodiscard]] inline constexpr float Lerp(float a, float b, float t) { return a + (b - a) * t; }
[[nodiscard]] inline constexpr float InverseLerp(float a, float b, float v) {
    // Equal ends return 0 instead of dividing by zero. Reversed ends work too: a = 10, b = 0, v =
    // 2.5 gives 0.75.
    return a == b ? 0.0f : Clamp01((v - a) / (b - a));
}
// Moves current towards target by at most maxDelta, never past it.
[[nodiscard]] inline float MoveTowards(float current, float target, float maxDelta) {
    // Returns target itself, so callers can test arrival with ==. Moving from 9.5 to 10 by at most
    // 1 gives exactly 10.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}
// Shortest signed difference between two angles in degrees, in (-180, 180].
[[nodiscard]] inline float DeltaAngle(float from, float to) {
    // fmod keeps the sign of its first argument and stays within 360 either way, so one correction
    // is enough. From 350 to 10 gives -340, then 20; from 190 to 10 gives -180, then 180.
    float d = std::fmod(to - from, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

}  // namespace engine
