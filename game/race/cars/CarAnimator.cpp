/*
 * Turns elapsed unscaled time into a cosine fade that advances only while blinking, and multiplies
 * it into the level of a waiting car.
 */
#include "game/race/cars/CarAnimator.h"

#include <cmath>

#include "engine/core/Math.h"
#include "engine/core/Time.h"

namespace game {

void CarAnimator::SetBool(std::string_view name, bool value) {
    if (name != "Blink") return;
    if (value && !blink) phase = 0.0f;
    blink = value;
}

bool CarAnimator::GetBool(std::string_view name) const { return name == "Blink" && blink; }

float CarAnimator::Alpha() const {
    const float base = waiting ? WaitingAlpha : 1.0f;
    if (!blink || blinkPeriod <= 0.0f) return base;
    // Starts fully visible, fades to the low point half a period later.
    const float wave = 0.5f + 0.5f * std::cos(phase / blinkPeriod * 2.0f * engine::Pi);
    // With a low point of 0.3, a wave of 0.5 gives 0.65, or about 0.36 when waiting.
    return base * (blinkMinAlpha + (1.0f - blinkMinAlpha) * wave);
}

void CarAnimator::Update() {
    if (blink) phase += engine::Time::UnscaledDeltaTime();
}

}  // namespace game
