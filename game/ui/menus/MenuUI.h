#pragma once
// The main menu's overlays: the unlock-track popup and the panel shown while
// a store review loads.
#include "engine/core/Component.h"
#include "game/core/SingleInstance.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace game {

class Panel;
class StandardTrackSlide;
class UnlockTrackPopup;

class MenuUI : public engine::Component, public SingleInstance<MenuUI> {
public:
    static constexpr float LoadingReviewSeconds = 3.0f;

    void SetUnlockTrackPopup(UnlockTrackPopup* popup);
    [[nodiscard]] UnlockTrackPopup* GetUnlockTrackPopup() const { return unlockTrackPopup.Get(); }
    void SetLoadingReviewPanel(Panel* panel);

    void Awake() override;
    void OnDestroy() override;
    void ShowUnlockTrackScreen(StandardTrackSlide& slide);
    engine::Routine DisplayLoadingReview();

private:
    engine::Ref<UnlockTrackPopup> unlockTrackPopup;
    engine::Ref<Panel> loadingReviewPanel;
};

}  // namespace game
