#pragma once
// An orthographic camera: its object's position is the world point at the
// centre of its viewport, and the viewport's height shows twice the
// orthographic size in world units. The viewport is a normalized rectangle of
// the screen (origin top-left, y down, like pixels); the rest of the screen
// shows bars in the bar colour (letter-boxing).
//
// Screen points are drawing pixels with y down: the same space as touch and
// mouse positions.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/View.h"

namespace engine {

struct LetterBox {
    Rect viewport{0, 0, 1, 1};  // normalized
    float ratio = 1.0f;         // width / height of the viewport in pixels
};

class Camera : public Component {
public:
    // The first live camera of the running world (or null).
    [[nodiscard]] static Camera* Main();

    // Narrows a screen of this width/height ratio to [minRatio, maxRatio]:
    // wider screens get bars left and right, narrower ones above and below.
    [[nodiscard]] static LetterBox FitRatio(float screenRatio, float minRatio, float maxRatio);

    [[nodiscard]] float OrthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float halfHeight) { orthographicSize_ = halfHeight > 0.0f ? halfHeight : orthographicSize_; }

    [[nodiscard]] const Rect& Viewport() const { return viewport_; }
    void SetViewport(const Rect& normalized);
    // Keeps the viewport within these ratios at every screen size (resizes included).
    void SetAspectRange(float minRatio, float maxRatio);
    void ClearAspectRange() { aspectLimited_ = false; }

    [[nodiscard]] Color BackgroundColor() const { return background_; }
    void SetBackgroundColor(Color c) { background_ = c; }
    // Off when a full-screen background renderer covers the viewport anyway.
    [[nodiscard]] bool ClearsBackground() const { return clearBackground_; }
    void SetClearsBackground(bool clear) { clearBackground_ = clear; }
    [[nodiscard]] Color BarColor() const { return barColor_; }
    void SetBarColor(Color c) { barColor_ = c; }

    // The view for a target of this many pixels.
    [[nodiscard]] View ViewFor(int pixelWidth, int pixelHeight) const;
    [[nodiscard]] View CurrentView() const;  // for the screen as it is now
    [[nodiscard]] Vec2 WorldToScreenPoint(Vec2 world) const { return CurrentView().WorldToPixel(world); }
    [[nodiscard]] Vec2 ScreenToWorldPoint(Vec2 screen) const { return CurrentView().PixelToWorld(screen); }
    // Viewport width / height in pixels on the current screen.
    [[nodiscard]] float Aspect() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    [[nodiscard]] Rect ViewportFor(int pixelWidth, int pixelHeight) const;

    float orthographicSize_ = 5.0f;
    Rect viewport_{0, 0, 1, 1};
    bool aspectLimited_ = false;
    float minRatio_ = 0.0f;
    float maxRatio_ = 0.0f;
    Color background_ = Color::Hex(0x202633);
    Color barColor_ = Color::Hex(0x000000);
    bool clearBackground_ = true;
};

}  // namespace engine
