#pragma once
// A component that draws. The render system draws every live renderer in
// order of sorting layer, then sorting order, then creation. Renderers below
// the Interface layer draw the world through the main camera, clipped to its
// viewport; Interface renderers draw in screen pixels over the whole screen.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/render/View.h"

namespace engine {

class Painter;
class Camera;

struct RenderContext {
    Painter& painter;
    int width;   // target pixels
    int height;
    View view;                       // world to pixels
    const Camera* camera = nullptr;  // null when drawing without a camera

    // An object's local space to target pixels.
    [[nodiscard]] Affine2 ToPixel(const Transform& t) const { return view.Matrix() * t.LocalToWorld(); }
};

class Renderer : public Component {
public:
    [[nodiscard]] int SortingLayer() const { return sortingLayer_; }
    void SetSortingLayer(int layer) { sortingLayer_ = layer; }
    [[nodiscard]] int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

    virtual void Draw(RenderContext& context) = 0;

    // A static renderer looks the same every frame until it says otherwise.
    // The world renderers drawn first that are all static are drawn once into
    // an image that each frame copies (the background and the lanes).
    [[nodiscard]] bool IsStatic() const { return static_; }
    void SetStatic(bool isStatic) { static_ = isStatic; }
    // Tells the render system that a static renderer's picture changed.
    void MarkChanged() { ++changes_; }
    // Changes whenever the picture would change; renderers that know their
    // own state (meshes, transforms) add it.
    [[nodiscard]] virtual std::uint64_t ContentVersion(const RenderContext& /*context*/) const { return changes_; }

private:
    int sortingLayer_ = 0;
    int sortingOrder_ = 0;
    bool static_ = false;
    std::uint64_t changes_ = 0;
};

// Sorting layers the game uses; interface canvases draw above the world.
namespace SortingLayers {
inline constexpr int Background = -100;
inline constexpr int World = 0;
inline constexpr int Effects = 50;
inline constexpr int Interface = 1000;
}  // namespace SortingLayers

}  // namespace engine
