#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"

namespace engine {

UiSystem::UiSystem() = default;

UiSystem& UiSystem::Of(World& world) {
    if (auto* ui = world.GetSystem<UiSystem>()) return *ui;
    return world.AddSystem<UiSystem>();
}

void UiSystem::ComponentLiveChanged(Component& component, bool live) {
    auto* canvas = dynamic_cast<Canvas*>(&component);
    if (canvas == nullptr) return;
    std::erase(canvases_, canvas);
    if (live) canvases_.push_back(canvas);
    events_.SetCanvases(CanvasesFrontToBack());
}

std::vector<Canvas*> UiSystem::CanvasesFrontToBack() const {
    std::vector<Canvas*> out;
    for (Canvas* c : canvases_) {
        if (!c->Nested()) out.push_back(c);
    }
    // Stable: among equals the later canvas draws later, so it is in front.
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        if (a->SortingLayer() != b->SortingLayer()) return a->SortingLayer() < b->SortingLayer();
        return a->SortingOrder() < b->SortingOrder();
    });
    std::reverse(out.begin(), out.end());
    return out;
}

void UiSystem::LayoutAll() {
    for (Canvas* c : CanvasesFrontToBack()) c->UpdateLayout();
}

void UiSystem::BeginFrame(World& world) {
    auto* input = world.GetSystem<InputSystem>();
    if (input != nullptr && !hooked_) {
        std::weak_ptr<bool> alive = alive_;
        input->SetPointerOverUiTest([this, alive](Vec2 pixel) {
            return !alive.expired() && events_.IsPointerOverElement(pixel);
        });
        hooked_ = true;
    }
    auto canvases = CanvasesFrontToBack();
    for (Canvas* c : canvases) c->UpdateLayout();
    events_.SetCanvases(std::move(canvases));
    if (input != nullptr) events_.Process(*input);
}

}  // namespace engine
