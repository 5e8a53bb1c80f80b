/*
 * Ties the popup's widgets to the stored ad preference and the analytics service. SetParts hands
 * over the widgets and subscribes to them; Start then shows the stored choice or takes the row out
 * of the layout, so the parts must be set before Start runs. Later events come back through the
 * two subscriptions.
 */
#include "game/privacy/SettingsPopup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "game/core/Dev.h"
#include "game/persistence/PreferencesManager.h"
#include "game/services/Analytics.h"
#include "game/ui/MessagesManager.h"

namespace game {

// Both subscriptions are dropped first, so a second call whose widget is null leaves no handler
// from the earlier parts. The handlers hold a Ref and test it, as an event may come after the
// popup is gone.
void SettingsPopup::SetParts(Parts p) {
    parts = std::move(p);
    checkboxChanges.Reset();
    clearClicks.Reset();
    engine::Ref<SettingsPopup> self(this);
    if (parts.personalisedAdsCheckbox != nullptr) {
        checkboxChanges = parts.personalisedAdsCheckbox->OnValueChanged().Subscribe([self](bool value) {
            if (SettingsPopup* popup = self.Get()) popup->PersonalisedAdsChanged(value);
        });
    }
    if (parts.clearDataButton != nullptr) {
        clearClicks = parts.clearDataButton->OnClick().Subscribe([self] {
            if (SettingsPopup* popup = self.Get()) popup->ClearAnalyticsData();
        });
    }
}

void SettingsPopup::Start() {
    if (const auto choice = PreferencesManager::PersonalizedAds()) {
        // Set without notifying, or showing the stored choice would run PersonalisedAdsChanged and
        // report it as a new one.
        if (parts.personalisedAdsCheckbox != nullptr) parts.personalisedAdsCheckbox->SetIsOnWithoutNotify(*choice);
        return;
    }
    // A player who never saw the choice gets no checkbox.
    if (parts.personalisedAdsContainer == nullptr) return;
    parts.personalisedAdsContainer->SetActive(false);
    // With containerHeight 80, an item at y -200 moves to -120 and a window 600 high becomes 520.
    for (engine::RectTransform* rt : parts.below) {
        const engine::Vec2 p = rt->AnchoredPosition();
        rt->SetAnchoredPosition({p.x, p.y + parts.containerHeight});
    }
    if (parts.window != nullptr) parts.window->SetHeight(parts.window->SizeDelta().y - parts.containerHeight);
}

void SettingsPopup::PersonalisedAdsChanged(bool value) {
    PreferencesManager::SetPersonalizedAds(value);
    Analytics::SettingPersonalisedAds(value);
    // Ad units already created keep their setting until the next launch.
}

void SettingsPopup::ClearAnalyticsData() {
    Analytics::DeleteData();
    if (MessagesManager* messages = MessagesManager::Instance()) {
        messages->ShowMessage(parts.analyticsClearedMessage);
    } else {
        Dev::LogWarning("No message display for " + parts.analyticsClearedMessage.Key());
    }
}

}  // namespace game
