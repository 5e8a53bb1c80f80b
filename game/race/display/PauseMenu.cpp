#include "game/race/display/PauseMenu.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game {

void PauseMenu::SetParts(Parts p) {
    parts = std::move(p);
    if (parts.window != nullptr) fullHeight = parts.window->SizeDelta().y;
    if (parts.restart != nullptr) restartY = parts.restart->AnchoredPosition().y;
    if (parts.resume != nullptr) {
        if (const auto* r = parts.resume->GetComponent<engine::RectTransform>()) resumeY = r->AnchoredPosition().y;
    }
    raceOver = true;  // forces the first call to apply
    SetRaceOver(false);
}

void PauseMenu::SetRaceOver(bool over) {
    if (over == raceOver) return;
    raceOver = over;
    if (parts.resume != nullptr) parts.resume->SetActive(!over);
    // Content hangs from the window's top, so taking one row off the bottom
    // and lifting restart into the freed slot keeps the spacing even.
    const float row = restartY - resumeY;  // negative: restart sits below resume
    if (parts.restart != nullptr) {
        const engine::Vec2 p = parts.restart->AnchoredPosition();
        parts.restart->SetAnchoredPosition({p.x, over ? resumeY : restartY});
    }
    if (parts.window != nullptr) parts.window->SetHeight(over ? fullHeight + row : fullHeight);
    if (parts.title != nullptr) parts.title->SetText(over ? parts.overTitle : parts.pausedTitle);
}

}  // namespace game
