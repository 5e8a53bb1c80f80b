/*
 * Finds the topmost shown screen by walking the object tree under each canvas, then clicks that
 * screen's first usable button. Visit overwrites its result at every match, so the last match
 * wins. PressTopmost looks for a BackAction only on that one object, which is how a popup without
 * one keeps the key from the screens beneath it.
 */
#include "game/ui/BackAction.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"
#include "game/ui/Panel.h"
#include "game/ui/Popup.h"

namespace game {
namespace {

// The last screen met in drawing order is the one on top.
void Visit(engine::GameObject& object, engine::GameObject*& topmost) {
    // An inactive object hides its whole subtree, so its children are not visited either.
    if (!object.ActiveInHierarchy()) return;
    if (const auto* popup = object.GetComponent<Popup>()) {
        if (popup->IsShown()) topmost = &object;
    } else if (object.GetComponent<BackAction>() != nullptr) {
        // Without a Panel beside it, a BackAction counts as shown whenever its object is active.
        const auto* panel = object.GetComponent<Panel>();
        if (panel == nullptr || panel->IsVisible()) topmost = &object;
    }
    for (engine::Transform* child : object.transform().Children()) Visit(child->gameObject(), topmost);
}

}  // namespace

void BackAction::SetButton(engine::Button* button) {
    targets.clear();
    AddButton(button);
}

void BackAction::AddButton(engine::Button* button) { targets.emplace_back(button); }

engine::Button* BackAction::GetButton() const {
    for (const auto& t : targets) {
        if (engine::Button* b = t.Get(); b != nullptr && b->IsInteractable()) return b;
    }
    return nullptr;
}

bool BackAction::PressTopmost(engine::World& world) {
    auto canvases = engine::UiSystem::Of(world).CanvasesFrontToBack();
    // Back to front, because Visit keeps the last match and the front canvas has to come last.
    std::reverse(canvases.begin(), canvases.end());
    engine::GameObject* topmost = nullptr;
    for (engine::Canvas* canvas : canvases) Visit(canvas->gameObject(), topmost);
    const auto* back = topmost != nullptr ? topmost->GetComponent<BackAction>() : nullptr;
    engine::Button* button = back != nullptr ? back->GetButton() : nullptr;
    if (button == nullptr) return false;
    engine::PointerEventData click;
    button->OnPointerClick(click);
    return true;
}

}  // namespace game
