#pragma once
// Shows and hides a piece of interface at once through its object's
// CanvasGroup (alpha, interactable, blocks input) and tells an IDisplayable
// on the same object about it.
#include "engine/core/Component.h"

namespace engine {
class CanvasGroup;
}

namespace game {

class IDisplayable;

class Panel : public engine::Component {
public:
    // Applied at creation, without telling the displayable.
    void SetVisibleAtStart(bool value) { visibleAtStart = value; }
    [[nodiscard]] bool VisibleAtStart() const { return visibleAtStart; }

    void Toggle(bool show, bool triggerEvents);
    void Show() { Toggle(true, true); }
    void Hide() { Toggle(false, true); }
    [[nodiscard]] bool IsVisible() const { return visible; }

    void Awake() override;

private:
    void Find();

    bool visibleAtStart = true;
    bool visible = true;
    engine::CanvasGroup* canvasGroup = nullptr;
    IDisplayable* displayable = nullptr;
};

}  // namespace game
