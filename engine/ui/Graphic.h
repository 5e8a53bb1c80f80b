#pragma once
// Something the canvas draws in an element's rectangle: an Image or a Text.
// Its colour is what the game sets (and animators animate); the tint is what
// a control multiplies in to show that it is pressed or disabled. A graphic
// that is a raycast target takes pointer input for its object.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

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
    [[nodiscard]] Color GetColor() const { return color_; }
    virtual void SetColor(Color c) { color_ = c; }
    [[nodiscard]] Color Tint() const { return tint_; }
    void SetTint(Color c) { tint_ = c; }
    [[nodiscard]] bool RaycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool v) { raycastTarget_ = v; }

    virtual void Draw(const GraphicDraw& draw) = 0;

protected:
    // Colour times tint times group alpha.
    [[nodiscard]] Color Effective(Color base, float alpha) const {
        Color c = Color::Multiply(base, tint_);
        c.a = static_cast<std::uint8_t>(static_cast<float>(c.a) * Clamp01(alpha) + 0.5f);
        return c;
    }

private:
    Color color_{};
    Color tint_{};
    bool raycastTarget_ = true;
};

}  // namespace engine
