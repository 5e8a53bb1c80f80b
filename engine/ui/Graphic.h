#pragma once
// Something the canvas draws in an element's rectangle: an Image or a Text.
// Its colour is what the game sets (and animators animate); the tint is what
// a control multiplies in to show that it is pressed or disabled. A graphic
// that is a raycast target takes pointer input for its object.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/LayoutVersion.h"
#include "engine/core/Math.h"
#include "engine/ui/UiKinds.h"

namespace engine {

class RectTransform;
class UiPainter;

struct GraphicDraw {
    UiPainter& painter;
    const RectTransform& rect;
    float alpha;        // combined alpha of the canvas groups above
    float canvasScale;  // pixels per reference unit
};

class Graphic : public Component {
public:
    Graphic() { AddKindBits(UiKinds::Graphic); }
    [[nodiscard]] Color GetColor() const { return color_; }
    virtual void SetColor(Color c) { color_ = c; }
    [[nodiscard]] Color Tint() const { return tint_; }
    void SetTint(Color c) { tint_ = c; }
    [[nodiscard]] bool RaycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool v) {
        if (v != raycastTarget_) LayoutVersion::Bump();
        raycastTarget_ = v;
    }

    virtual void Draw(const GraphicDraw& draw) = 0;

    // The combined alpha of the groups above it in its canvas's latest layout;
    // 0 when that layout did not reach it (inactive).
    [[nodiscard]] float LaidOutAlpha() const { return laidOut_ == layoutSerial ? laidOutAlpha_ : 0.0f; }
    void SetLaidOutAlpha(float alpha) {
        laidOutAlpha_ = alpha;
        laidOut_ = layoutSerial;
    }
    // A canvas starts a layout.
    static void BeginLayout() { ++layoutSerial; }

protected:
    // Colour times tint times group alpha.
    [[nodiscard]] Color Effective(Color base, float alpha) const {
        Color c = Color::Multiply(base, tint_);
        c.a = static_cast<std::uint8_t>(static_cast<float>(c.a) * Clamp01(alpha) + 0.5f);
        return c;
    }

private:
    static inline std::uint64_t layoutSerial = 1;
    std::uint64_t laidOut_ = 0;
    float laidOutAlpha_ = 0.0f;
    Color color_{};
    Color tint_{};
    bool raycastTarget_ = true;
};

}  // namespace engine
