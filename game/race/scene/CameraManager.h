#pragma once
// The race camera's letter-boxing: the view keeps to a permitted range of
// width/height ratios, and the resulting ratio is published for the race
// (which scales the track down on narrow screens) and for every lane (which
// samples more densely there). The ratio is fitted once, at creation, before
// any lane; the camera keeps its viewport letter-boxed at every screen size.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/core/SingleInstance.h"
#include "game/race/scene/Letterbox.h"
#include "game/race/track/LaneFit.h"

namespace game {

class CameraManager : public engine::Component, public SingleInstance<CameraManager>, public ILaneFit {
public:
    explicit CameraManager(float narrowest = 0.45f, float widest = 0.75f) : minRatio(narrowest), maxRatio(widest) {}

    [[nodiscard]] float ScreenRatio() const override { return screenRatio; }
    [[nodiscard]] float MinRatio() const { return minRatio; }
    [[nodiscard]] float MaxRatio() const { return maxRatio; }
    // Normalized viewport at creation (bars are symmetric: it reads the same from the top or the bottom).
    [[nodiscard]] const engine::Rect& Viewport() const { return viewport; }

    // Fits to a screen of this many pixels (creation does it for engine::Screen).
    void Fit(int screenWidth, int screenHeight);

    void Awake() override;
    void OnDestroy() override;

private:
    float minRatio;
    float maxRatio;
    float screenRatio = 0.5625f;
    engine::Rect viewport{0.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace game
