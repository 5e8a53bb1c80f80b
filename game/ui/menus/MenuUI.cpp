/*
 * Gives the menu one place to open the unlock-track popup and to show the review loading panel.
 * Each is looked up through its Ref when needed, and a null result makes the call do nothing.
 */
#include "game/ui/menus/MenuUI.h"

#include "engine/core/GameObject.h"
#include "game/ui/Panel.h"
#include "game/ui/menus/UnlockTrackPopup.h"

namespace game {

void MenuUI::SetUnlockTrackPopup(UnlockTrackPopup* popup) { unlockTrackPopup = popup; }
void MenuUI::SetLoadingReviewPanel(Panel* panel) { loadingReviewPanel = panel; }

void MenuUI::Awake() { ClaimOrDestroy(*this); }

void MenuUI::OnDestroy() {
    Release(*this);
}

void MenuUI::ShowUnlockTrackScreen(StandardTrackSlide& slide) {
    if (UnlockTrackPopup* popup = unlockTrackPopup.Get()) popup->OpenWithTrackSlide(slide);
}

engine::Routine MenuUI::DisplayLoadingReview() {
    Panel* panel = loadingReviewPanel.Get();
    if (panel == nullptr) co_return;
    engine::Ref<Panel> ref(panel);
    panel->gameObject().SetActive(true);
    panel->Toggle(true, true);
    co_await engine::WaitForSeconds(LoadingReviewSeconds);
    // Looked up again because the panel may have gone during the three-second wait.
    if (Panel* p = ref.Get()) p->gameObject().SetActive(false);
}

}  // namespace game
