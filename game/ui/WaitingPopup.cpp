/*
 * Switches one popup between a waiting group and a result group, and closes it. Show starts a wait
 * and may be called again on the same object, Finished swaps in the result, and Close hides the
 * popup and then destroys the object. ForceClose runs the cancel action first and then closes in
 * the same way.
 */
#include "game/ui/WaitingPopup.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ui/Popup.h"

namespace game {
namespace {
void SetActive(engine::GameObject* go, bool active) {
    if (go != nullptr && go->ActiveSelf() != active) go->SetActive(active);
}
}  // namespace

void WaitingPopup::SetParts(const Parts& parts) {
    waitingGroup = parts.waitingGroup;
    resultGroup = parts.resultGroup;
    waitingText = parts.waitingText;
    resultText = parts.resultText;
    closeButton = parts.closeButton;
    popup = parts.popup;
}

void WaitingPopup::Show(const std::string& text, Callback callback) {
    // Shown again for a new wait: the button follows this wait's cancel action,
    // whatever the previous wait had.
    if (auto* button = closeButton.Get()) {
        SetActive(button, static_cast<bool>(callback));
        // A cancel click in the previous wait may have left the button inert, which must not carry
        // over.
        if (auto* b = button->GetComponent<engine::Button>()) b->SetInteractable(true);
    }
    if (waitingText != nullptr) waitingText->SetText(text);
    waiting = true;
    onForceClose = std::move(callback);
    SetActive(waitingGroup.Get(), true);
    SetActive(resultGroup.Get(), false);
    if (popup != nullptr) {
        // Taken back into use while a cancel was closing it: it must not destroy itself.
        popup->CancelClosedCallback();
        popup->Show(nullptr);
    }
}

void WaitingPopup::Finished(const std::string& text) {
    if (resultText != nullptr) resultText->SetText(text);
    waiting = false;
    SetActive(resultGroup.Get(), true);
    SetActive(waitingGroup.Get(), false);
}

void WaitingPopup::Close() {
    if (popup == nullptr) {
        // Without a popup there is no closing to wait for, so the object goes at once.
        engine::GameObject::Destroy(gameObject());
        return;
    }
    popup->HideWithCallback([this] { engine::GameObject::Destroy(gameObject()); });
}

void WaitingPopup::ForceClose() {
    // Emptied before the call, so one Show's cancel action runs at most once, even if ForceClose
    // is called again from inside it.
    Callback callback = std::exchange(onForceClose, nullptr);
    if (callback) callback();
    Close();
}

const std::string& WaitingPopup::WaitingText() const {
    // The getter returns a reference, so the fallback has to be a string that outlives the call.
    static const std::string none;
    return waitingText != nullptr ? waitingText->GetText() : none;
}

const std::string& WaitingPopup::ResultText() const {
    static const std::string none;
    return resultText != nullptr ? resultText->GetText() : none;
}

bool WaitingPopup::ShowsResult() const {
    const auto* group = resultGroup.Get();
    return group != nullptr && group->ActiveSelf();
}

}  // namespace game
