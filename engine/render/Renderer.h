#pragma once
// A component that draws. The render system draws every live renderer in
// order of sorting layer, then sorting order, then creation.
#include "engine/core/Component.h"

namespace engine {

class Painter;
struct RenderContext;

class Renderer : public Component {
public:
    [[nodiscard]] int SortingLayer() const { return sortingLayer_; }
    void SetSortingLayer(int layer) { sortingLayer_ = layer; }
    [[nodiscard]] int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

    virtual void Draw(RenderContext& context) = 0;

private:
    int sortingLayer_ = 0;
    int sortingOrder_ = 0;
};

// Sorting layers the game uses; interface canvases draw above the world.
namespace SortingLayers {
inline constexpr int Background = -100;
inline constexpr int World = 0;
inline constexpr int Effects = 50;
inline constexpr int Interface = 1000;
}  // namespace SortingLayers

}  // namespace engine
