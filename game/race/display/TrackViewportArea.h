#pragma once
// Fits its panel to the part of the screen where the race is drawn: the main
// camera's letter-boxed viewport, kept inside the screen's safe area. The race
// display hangs off it, so on a wide window the buttons and the dial sit at
// the corners of the track rather than at the far edges of the bars. Checked
// every frame, as windows resize and phones turn.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class RectTransform;
}

namespace game {

class TrackViewportArea : public engine::Component {
public:
    // The area in pixels (origin bottom left, like the safe area) for a
    // viewport (pixels, y down) on a screen of this size.
    [[nodiscard]] static engine::Rect AreaFor(const engine::Rect& viewportPixels, const engine::Rect& safeArea,
                                              float screenWidth, float screenHeight);
    void Refresh();
    [[nodiscard]] engine::Rect LastArea() const { return lastArea; }

    void Awake() override;
    void LateUpdate() override { Refresh(); }

private:
    engine::RectTransform* panel = nullptr;
    engine::Rect lastArea{};
    engine::Vec2 lastScreen{};
};

}  // namespace game
