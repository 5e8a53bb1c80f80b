/*
 * Keeps the cloud button's look in step with the cloud save and sends a tap to the right popup.
 * Awake subscribes to the status event, Start wakes the mark, and both Start and the event lead to
 * UpdateStatus, which reads the manager afresh.
 */
#include "game/cloud/CloudSyncButton.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/cloud/CloudSaveManager.h"
#include "game/ui/Popup.h"

namespace game {

void CloudSyncButton::Awake() {
    statusChanged = CloudSaveManager::OnStatusChanged().Subscribe([this] { UpdateStatus(); });
    buttonImage = gameObject().GetComponent<engine::Image>();
}

void CloudSyncButton::Start() {
    // The mark is built inactive, so it is woken before UpdateStatus sets the animator's
    // parameter.
    if (engine::Animator* animator = conflictPromptAnimator.Get()) animator->gameObject().SetActive(true);
    UpdateStatus();
}

// The subscription's callback holds a bare this, so it must end with the component.
void CloudSyncButton::OnDestroy() { statusChanged.Reset(); }

void CloudSyncButton::UpdateStatus() {
    const CloudSaveManager* cloud = managers.cloud.Get();
    const bool active = cloud != nullptr && cloud->IsActive();
    // A button with a group fades whole (its face, lip and glyph); a plain one through its image.
    if (auto* group = gameObject().GetComponent<engine::CanvasGroup>()) {
        group->SetAlpha(active ? 1.0f : 0.5f);
    } else if (engine::Image* image = buttonImage.Get()) {
        // 128 of 255 matches the group's alpha of 0.5.
        image->SetColor(engine::Color{255, 255, 255, static_cast<std::uint8_t>(active ? 255 : 128)});
    }
    if (engine::Animator* animator = conflictPromptAnimator.Get()) {
        animator->SetBool(VisibleParameter, cloud != nullptr && cloud->HasConflicts());
    }
}

void CloudSyncButton::Click() {
    CloudSaveManager* cloud = managers.cloud.Get();
    if (cloud != nullptr && cloud->IsActive() && cloud->HasConflicts()) {
        cloud->LoadAndResolveConflicts(conflictsPopup.Get(), nullptr);
        return;
    }
    if (Popup* popup = cloudSyncPopup.Get()) popup->Show();
}

}  // namespace game
