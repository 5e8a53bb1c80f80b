#pragma once
// The race camera's letter-boxing: the view keeps to a permitted range of
// width/height ratios, and the resulting ratio is published for the race
// (which scales the track down on narrow screens) and for every lane (which
// samples more densely there). Fitted once, at creation, before any lane.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/race/Letterbox.h"

namespace game {

class CameraManager : public engine::Component {
public:
    explicit CameraManager(float narrowest = 0.45f, float widest = 0.75f) : minRatio(narrowest), maxRatio(widest) {}

    [[nodiscard]] static CameraManager* Instance() { return instance; }
    [[nodiscard]] float ScreenRatio() const { return screenRatio; }
    [[nodiscard]] float MinRatio() const { return minRatio; }
    [[nodiscard]] float MaxRatio() const { return maxRatio; }
    // Normalized viewport (bars are symmetric, so it reads the same from the top or the bottom).
    [[nodiscard]] const engine::Rect& Viewport() const { return viewport; }
    // Half the world height the viewport shows (the design view is 10 units high).
    [[nodiscard]] float OrthographicSize() const { return orthographicSize; }
    void SetOrthographicSize(float halfHeight) {
        if (halfHeight > 0.0f) orthographicSize = halfHeight;
    }

    // The screen size read at creation; without a display, the one given here
    // (the portrait 1080 x 1920 of the design when never set).
    static void SetScreenSize(int width, int height);
    // Fits to a screen of this many pixels (creation does it for the current screen).
    void Fit(int screenWidth, int screenHeight);

    void Awake() override;
    void OnDestroy() override;

private:
    static inline CameraManager* instance = nullptr;
    float minRatio;
    float maxRatio;
    float screenRatio = 0.5625f;
    float orthographicSize = 5.0f;
    engine::Rect viewport{0.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace game
