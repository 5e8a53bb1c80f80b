#pragma once
// The root of an interface in screen space. Its elements are laid out in
// reference units and scaled to the screen: by default the canvas keeps the
// whole 1080 x 1920 reference inside the screen (the smaller of the width
// and height ratios, "expand"), so a taller phone gains height and a wider
// tablet gains width but nothing designed for the reference is ever cut off.
// Matching width or height (or a blend) can be chosen instead.
//
// The canvas lays out its tree (anchors, layout groups, group transparency,
// clipping) before input is delivered and before drawing; children draw in
// hierarchy order, so later siblings are on top and take pointers first.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/LayoutVersion.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"

namespace engine {

class GameObject;
class Graphic;
class RectTransform;
class UiPainter;

class Canvas : public Renderer {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    enum class MatchMode { Expand, Shrink, MatchWidthOrHeight };

    Canvas();

    void SetScaleMode(ScaleMode mode) { LayoutVersion::Set(scaleMode_, mode); }
    void SetReferenceResolution(Vec2 r) { LayoutVersion::Set(reference_, r); }
    [[nodiscard]] Vec2 ReferenceResolution() const { return reference_; }
    // match 0 follows the width, 1 the height (MatchWidthOrHeight only).
    void SetMatchMode(MatchMode mode, float match = 0.0f) {
        LayoutVersion::Set(matchMode_, mode);
        LayoutVersion::Set(match_, match);
    }
    // Pixels per reference unit for a screen of this size.
    [[nodiscard]] float ScaleFor(Vec2 screenPixels) const;
    // As of the last layout.
    [[nodiscard]] float ScaleFactor() const { return scale_; }
    // Canvas size in reference units, as of the last layout.
    [[nodiscard]] Vec2 Size() const { return size_; }

    // Lays the tree out now, for the current screen size.
    void UpdateLayout();
    // Lays it out only when something it depends on changed since the last
    // layout (the tree, an element's values, the screen); true when it did.
    bool LayoutIfChanged();
    // Layouts run so far (tests, benchmarks).
    [[nodiscard]] std::uint64_t Layouts() const { return layouts_; }
    // Lays out every live canvas of the running world.
    static void ForceUpdateCanvases();

    // The topmost element that takes a pointer at this pixel, or null.
    [[nodiscard]] GameObject* Raycast(Vec2 pixel) const;
    // This canvas is inside another one (it is then drawn by that one).
    [[nodiscard]] bool Nested() const;

    void Awake() override;
    void Draw(RenderContext& context) override;

private:
    struct Item {
        Graphic* graphic;
        RectTransform* rect;
        float alpha;
        int clip;  // index into clips_, -1 = none
        bool hittable;
    };
    void Visit(GameObject& object, const Rect& parentRect, const Affine2& parentToScreen, float alpha,
               bool interactable, bool blocks, int clip);

    ScaleMode scaleMode_ = ScaleMode::ScaleWithScreenSize;
    MatchMode matchMode_ = MatchMode::Expand;
    Vec2 reference_{1080.0f, 1920.0f};
    float match_ = 0.0f;
    float scale_ = 1.0f;
    Vec2 size_{1080.0f, 1920.0f};
    Vec2 screen_{1080.0f, 1920.0f};
    std::vector<Item> items_;
    std::vector<Rect> clips_;
    std::uint64_t laidOutAt_ = 0;  // the layout version the last layout started from
    std::uint64_t layouts_ = 0;
    mutable std::uint64_t nestedAt_ = 0;
    mutable bool nested_ = false;
};

}  // namespace engine
