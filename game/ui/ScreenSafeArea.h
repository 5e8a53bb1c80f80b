#pragma once
// Fits its panel into the screen's safe area (outside notches and rounded
// corners) through the anchors; offsets are left alone, so a panel with
// zero offsets covers exactly the safe area. Checked every frame, as the
// area changes when the phone turns.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class RectTransform;
}

namespace game {

class ScreenSafeArea : public engine::Component {
public:
    void Refresh();
    [[nodiscard]] engine::Rect LastSafeArea() const { return lastSafeArea; }

    void Awake() override;
    void Update() override { Refresh(); }

private:
    void Apply(const engine::Rect& area);

    engine::RectTransform* panel = nullptr;
    engine::Rect lastSafeArea{};
};

}  // namespace game
