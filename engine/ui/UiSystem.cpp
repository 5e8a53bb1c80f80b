/*
 * Tracks the live canvases and drives them once a frame: root canvases are ordered front to back,
 * laid out, then handed to the event system with the input. Nested canvases are kept in the list
 * but left out of that order.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiKinds.h"

namespace engine {

UiSystem::UiSystem() = default;

UiSystem& UiSystem::Of(World& world) {
    if (auto* ui = world.GetSystem<UiSystem>()) return *ui;
    return world.AddSystem<UiSystem>();
}

void UiSystem::ComponentLiveChanged(Component& component, bool live) {
    if ((component.KindBits() & UiKinds::Canvas) == 0) return;
    auto* canvas = static_cast<Canvas*>(&component);
    // Removing first prevents duplicates, and a canvas that goes live again joins the end, in
    // front of its equals.
    std::erase(canvases_, canvas);
    if (live) canvases_.push_back(canvas);
    // Updated at once, so the event system does not keep a canvas that has just gone.
    events_.SetCanvases(CanvasesFrontToBack());
}

std::vector<Canvas*> UiSystem::CanvasesFrontToBack() const {
    std::vector<Canvas*> out;
    FillFrontToBack(out);
    return out;
}

void UiSystem::FillFrontToBack(std::vector<Canvas*>& out) const {
    out.clear();
    for (Canvas* c : canvases_) {
        if (!c->Nested()) out.push_back(c);
    }
    // Stable: among equals the later canvas draws later, so it is in front. An
    // insertion sort, because std::stable_sort takes a buffer every frame and
    // there are only a few canvases.
    const auto behind = [](const Canvas* a, const Canvas* b) {
        if (a->SortingLayer() != b->SortingLayer()) return a->SortingLayer() < b->SortingLayer();
        return a->SortingOrder() < b->SortingOrder();
    };
    for (std::size_t i = 1; i < out.size(); ++i) {
        Canvas* c = out[i];
        std::size_t j = i;
        // Stops at equals, which keeps their order.
        for (; j > 0 && behind(c, out[j - 1]); --j) out[j] = out[j - 1];
        out[j] = c;
    }
    std::reverse(out.begin(), out.end());
}

void UiSystem::LayoutAll() {
    for (Canvas* c : CanvasesFrontToBack()) c->UpdateLayout();
}

void UiSystem::BeginFrame(World& world) {
    auto* input = world.GetSystem<InputSystem>();
    if (input != nullptr && !hooked_) {
        // The input system may keep the test longer than this object lives; the expired pointer
        // then answers false before `this` is touched.
        std::weak_ptr<bool> alive = alive_;
        input->SetPointerOverUiTest([this, alive](Vec2 pixel) {
            return !alive.expired() && events_.IsPointerOverElement(pixel);
        });
        hooked_ = true;
    }
    FillFrontToBack(frontToBack_);
    for (Canvas* c : frontToBack_) c->LayoutIfChanged();
    // Layout comes first, so pointers meet this frame's rectangles.
    events_.SetCanvases(frontToBack_);
    if (input != nullptr) events_.Process(*input);
}

}  // namespace engine
