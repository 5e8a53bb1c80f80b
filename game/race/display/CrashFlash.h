#pragma once
// A full-screen flash over the race at the first crash: bright at once, gone
// in a quarter of a second, so the end of the race is felt and not only seen.
// Lives on an image stretched over the screen; takes no pointers.
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class CanvasGroup;
}

namespace game {

class CrashFlash : public engine::Component {
public:
    static constexpr float Duration = 0.35f;
    static constexpr float PeakAlpha = 0.6f;

    void Flash();
    // Alpha for a flash this many seconds old.
    [[nodiscard]] static float AlphaAt(float age);

    void Awake() override;
    void Update() override;

private:
    engine::CanvasGroup* group = nullptr;
    engine::Subscription crash;
    float age = Duration;
};

}  // namespace game
