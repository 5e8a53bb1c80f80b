/*
 * Opens popups from named templates and keeps hold of just one of them, the waiting popup in use.
 * Message popups are handed to the caller and not remembered. Both kinds go through Instantiate,
 * which finds or makes a canvas, and then have their component looked up on the new object. Awake
 * must have run first, since it registers the templates and fills in the default names.
 */
#include "game/ui/MessagesManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "game/core/Dev.h"
#include "game/ui/MessagePopup.h"
#include "game/ui/PopupTemplates.h"
#include "game/ui/WaitingPopup.h"

namespace game {

void MessagesManager::Awake() {
    // An instance that loses the claim stops here, before it registers or sets anything.
    if (!ClaimOrDestroy(*this)) return;
    PopupTemplates::Register();
    // A name set before Awake is kept; only an empty one gets the default.
    if (messagePrefab.empty()) messagePrefab = std::string(PopupTemplates::MessagePopupName);
    if (waitingPrefab.empty()) waitingPrefab = std::string(PopupTemplates::WaitingPopupName);
}

void MessagesManager::OnDestroy() {
    Release(*this);
}

std::string MessagesManager::GetText(const Message& message) {
    if (!message.IsSet()) {
        Dev::LogError("Message not set");
        return {};
    }
    return message.LocalizedText();
}

engine::GameObject* MessagesManager::FirstCanvas() {
    engine::World* world = engine::World::Current();
    if (world == nullptr) return nullptr;
    for (engine::GameObject* root : world->RootObjects()) {
        // A destroyed root may still be listed, and a popup placed under it would go with it.
        if (root->IsDestroyed()) continue;
        if (auto* canvas = root->GetComponentInChildren<engine::Canvas>()) return &canvas->gameObject();
    }
    return nullptr;
}

engine::GameObject* MessagesManager::Instantiate(const std::string& prefab) {
    engine::GameObject* canvas = FirstCanvas();
    if (canvas == nullptr) {
        // Not worth losing a message over: give it a canvas of its own.
        Dev::LogWarning("Messages: no canvas in the scene, making one");
        auto& go = engine::GameObject::Create("Messages canvas");
        go.AddComponent<engine::Canvas>();
        canvas = &go;
    }
    return engine::Templates::Instantiate(prefab, canvas);
}

MessagePopup* MessagesManager::ShowMessage(const Message& message, Callback onClose) {
    engine::GameObject* go = Instantiate(messagePrefab);
    auto* popup = go != nullptr ? go->GetComponent<MessagePopup>() : nullptr;
    // Covers both a template that made nothing and one whose object lacks the component. The stray
    // object is removed, and onClose is never run, so callers must check for null.
    if (popup == nullptr) {
        Dev::LogError("Messages: template " + messagePrefab + " makes no message popup");
        if (go != nullptr) engine::GameObject::Destroy(*go);
        return nullptr;
    }
    // A message not set still opens the popup, with an empty text.
    popup->SetText(GetText(message));
    popup->Show(std::move(onClose));
    return popup;
}

WaitingPopup* MessagesManager::CurrentWaitingPopup() const {
    WaitingPopup* popup = waitingPopup.Get();
    // The reference can still lead to a component whose object is already marked destroyed; that
    // one must not be reused.
    if (popup == nullptr || popup->gameObject().IsDestroyed()) return nullptr;
    return popup;
}

WaitingPopup* MessagesManager::ShowWaiting(const Message& message, Callback onForceStop) {
    WaitingPopup* popup = CurrentWaitingPopup();
    if (popup == nullptr) {
        engine::GameObject* go = Instantiate(waitingPrefab);
        popup = go != nullptr ? go->GetComponent<WaitingPopup>() : nullptr;
        if (popup == nullptr) {
            Dev::LogError("Messages: template " + waitingPrefab + " makes no waiting popup");
            if (go != nullptr) engine::GameObject::Destroy(*go);
            return nullptr;
        }
        // Remembered only once the component is known to exist, so a failed template leaves
        // nothing behind and the next call tries again.
        waitingPopup = popup;
    }
    // A reused popup gets the new text and the new callback as well.
    popup->Show(GetText(message), std::move(onForceStop));
    return popup;
}

void MessagesManager::FinishWaiting(const Message& message) {
    WaitingPopup* popup = CurrentWaitingPopup();
    // Let go of before the result is shown: a ShowWaiting made while the player still reads it
    // then gets a new popup instead of overwriting the result.
    waitingPopup.Reset();
    if (popup != nullptr) popup->Finished(GetText(message));
}

void MessagesManager::StopWaiting() {
    WaitingPopup* popup = CurrentWaitingPopup();
    waitingPopup.Reset();
    // Goes straight to Destroy: no result is shown, and the force-stop callback is not called from
    // here.
    if (popup != nullptr) engine::GameObject::Destroy(popup->gameObject());
}

}  // namespace game
