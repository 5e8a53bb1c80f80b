#include "engine/render/RenderSystem.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/render/Display.h"
#include "engine/render/Renderer.h"

namespace engine {

void RenderSystem::ComponentLiveChanged(Component& component, bool live) {
    auto* renderer = dynamic_cast<Renderer*>(&component);
    if (renderer == nullptr) return;
    if (live) {
        Add(*renderer);
    } else {
        Remove(*renderer);
    }
}

void RenderSystem::Add(Renderer& renderer) { renderers_.push_back({&renderer, ++serial_}); }

void RenderSystem::Remove(Renderer& renderer) {
    std::erase_if(renderers_, [&](const Entry& e) { return e.renderer == &renderer; });
}

void RenderSystem::Render(World& /*world*/) {
    Painter& painter = display_.painter();
    painter.Clear(clearColor_);
    sorted_ = renderers_;
    std::sort(sorted_.begin(), sorted_.end(), [](const Entry& a, const Entry& b) {
        if (a.renderer->SortingLayer() != b.renderer->SortingLayer()) return a.renderer->SortingLayer() < b.renderer->SortingLayer();
        if (a.renderer->SortingOrder() != b.renderer->SortingOrder()) return a.renderer->SortingOrder() < b.renderer->SortingOrder();
        return a.serial < b.serial;
    });
    RenderContext ctx{painter, display_.PixelWidth(), display_.PixelHeight()};
    for (const Entry& e : sorted_) e.renderer->Draw(ctx);
}

}  // namespace engine
