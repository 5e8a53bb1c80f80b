#pragma once
// The car's animator: one boolean parameter, "Blink", that fades the car in
// and out while it waits on the start lane to be released.
#include <string_view>

#include "engine/core/Component.h"

namespace game {

class CarAnimator : public engine::Component {
public:
    explicit CarAnimator(float period = 0.5f, float minAlpha = 0.3f) : blinkPeriod(period), blinkMinAlpha(minAlpha) {}

    // Unknown parameter names are ignored.
    void SetBool(std::string_view name, bool value);
    [[nodiscard]] bool GetBool(std::string_view name) const;
    // Opacity of the car's drawing now (1 unless blinking or waiting).
    [[nodiscard]] float Alpha() const;
    // A car waiting on the start lane is drawn see-through, so that cars driving
    // over the start are plainly in front of it, never driven through it.
    static constexpr float WaitingAlpha = 0.55f;
    void SetWaiting(bool value) { waiting = value; }
    [[nodiscard]] bool Waiting() const { return waiting; }

    void Update() override;

private:
    float blinkPeriod;
    float blinkMinAlpha;
    bool blink = false;
    bool waiting = false;
    float phase = 0.0f;  // seconds since blinking started (unscaled: it also blinks while paused)
};

}  // namespace game
