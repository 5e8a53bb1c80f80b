#pragma once
// A keyframe curve (value over time, cubic Hermite between keys, as editor
// easing curves are): constant before the first key and after the last.
// Ready-made eases run from (0, 0) to (1, 1); Remapped() stretches a curve
// to a duration and a value range for animation tracks.
#include <vector>

namespace engine {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;   // slope arriving at the key
    float outTangent = 0.0f;  // slope leaving it
};

class Curve {
public:
    Curve() = default;
    explicit Curve(std::vector<Keyframe> keys);

    [[nodiscard]] float Evaluate(float t) const;
    [[nodiscard]] const std::vector<Keyframe>& Keys() const { return keys_; }
    void AddKey(Keyframe key);
    [[nodiscard]] float Duration() const { return keys_.empty() ? 0.0f : keys_.back().time - keys_.front().time; }

    // The same shape over [0, duration] from `from` to `to` (for a curve on [0, 1]).
    [[nodiscard]] Curve Remapped(float duration, float from, float to) const;

    static Curve Constant(float value);
    static Curve Linear();
    static Curve EaseIn();
    static Curve EaseOut();
    static Curve EaseInOut();
    // Overshoots a little and settles: popping in.
    static Curve BackOut();

private:
    std::vector<Keyframe> keys_;  // sorted by time
};

}  // namespace engine
