#pragma once
// The cloud button: full colour while cloud save is active, half transparent
// otherwise, with a mark beside it exactly while a choice between versions
// waits. A tap opens the conflicts when one waits, the cloud popup otherwise.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/cloud/CloudScreenManagers.h"

namespace engine {
class Animator;
class Image;
}  // namespace engine

namespace game {

class Popup;

class CloudSyncButton : public engine::Component {
public:
    void SetManagers(CloudScreenManagers m) { managers = std::move(m); }
    static constexpr const char* VisibleParameter = "Visible";

    void SetCloudSyncPopup(Popup* popup) { cloudSyncPopup = popup; }
    void SetConflictsPopup(Popup* popup) { conflictsPopup = popup; }
    void SetConflictPromptAnimator(engine::Animator* animator) { conflictPromptAnimator = animator; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void UpdateStatus();
    void Click();

private:
    CloudScreenManagers managers;
    engine::Ref<Popup> cloudSyncPopup;
    engine::Ref<Popup> conflictsPopup;
    engine::Ref<engine::Animator> conflictPromptAnimator;
    engine::Ref<engine::Image> buttonImage;
    engine::Subscription statusChanged;
};

}  // namespace game
