/*
 * Stores keyframes in time order and blends neighbouring keys with cubic Hermite polynomials. The
 * constructor and AddKey both keep the order that the binary search in Evaluate relies on.
 * Remapped builds a new curve and leaves its source unchanged.
 */
#include "engine/anim/Curve.h"

#include <algorithm>

namespace engine {

Curve::Curve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

void Curve::AddKey(Keyframe key) {
    // Inserts after keys of equal time, matching the stable sort in the constructor. Between the
    // end keys, two keys at one time make a jump.
    const auto at = std::upper_bound(keys_.begin(), keys_.end(), key.time,
                                     [](float t, const Keyframe& k) { return t < k.time; });
    keys_.insert(at, key);
}

float Curve::Evaluate(float t) const {
    if (keys_.empty()) return 0.0f;
    if (t <= keys_.front().time) return keys_.front().value;
    if (t >= keys_.back().time) return keys_.back().value;
    const auto next = std::upper_bound(keys_.begin(), keys_.end(), t, [](float v, const Keyframe& k) { return v < k.time; });
    const Keyframe& b = *next;
    const Keyframe& a = *(next - 1);
    const float dt = b.time - a.time;
    if (dt <= 0.0f) return b.value;
    const float s = (t - a.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2 * s3 - 3 * s2 + 1;
    const float h10 = s3 - 2 * s2 + s;
    const float h01 = -2 * s3 + 3 * s2;
    const float h11 = s3 - s2;
    // Tangents are slopes per unit of time, so dt scales them to the segment. EaseIn at t = 0.5
    // has h01 = 0.5 and h11 = -0.125, giving 0.5 * 1 - 0.125 * 2 = 0.25.
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

Curve Curve::Remapped(float duration, float from, float to) const {
    std::vector<Keyframe> keys;
    const float range = to - from;
    // Stretching time flattens slopes: with duration 2 and values from 10 to 20, slope 1 becomes 1
    // * 10 / 2 = 5. A zero duration divides by 1 instead.
    const float d = duration > 0.0f ? duration : 1.0f;
    for (const Keyframe& k : keys_) {
        keys.push_back({k.time * duration, from + k.value * range, k.inTangent * range / d, k.outTangent * range / d});
    }
    return Curve(std::move(keys));
}

Curve Curve::Constant(float value) { return Curve({{0.0f, value, 0.0f, 0.0f}}); }
Curve Curve::Linear() { return Curve({{0.0f, 0.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}}); }
Curve Curve::EaseIn() { return Curve({{0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 2.0f, 2.0f}}); }
Curve Curve::EaseOut() { return Curve({{0.0f, 0.0f, 2.0f, 2.0f}, {1.0f, 1.0f, 0.0f, 0.0f}}); }
Curve Curve::EaseInOut() { return Curve({{0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}}); }
Curve Curve::BackOut() {
    return Curve({{0.0f, 0.0f, 4.0f, 4.0f}, {0.6f, 1.08f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});
}

}  // namespace engine
