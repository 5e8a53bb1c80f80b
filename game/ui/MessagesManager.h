#pragma once
// Turns messages into popups: one short-lived MessagePopup per message, and
// the one WaitingPopup that shows progress and then a result. Popups are
// made from templates (engine::Templates, by name) under the scene's first
// canvas. A single instance: a second one destroys its own object.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/core/SingleInstance.h"
#include "game/ui/Message.h"

namespace engine {
class GameObject;
}

namespace game {

class MessagePopup;
class WaitingPopup;

class MessagesManager : public engine::Component, public SingleInstance<MessagesManager> {
public:
    using Callback = std::function<void()>;


    // Template names; the game's own (PopupTemplates) by default.
    void SetMessagePrefab(std::string name) { messagePrefab = std::move(name); }
    void SetWaitingPrefab(std::string name) { waitingPrefab = std::move(name); }

    // Opens a new popup for every call; onClose runs when the player closed it.
    MessagePopup* ShowMessage(const Message& message, Callback onClose = nullptr);
    // Shows the waiting popup (made on first need, reused until finished or
    // stopped) with this text; the cancel button shows only with onForceStop.
    WaitingPopup* ShowWaiting(const Message& message, Callback onForceStop = nullptr);
    // Switches the waiting popup to its result and lets it go (the player closes it).
    void FinishWaiting(const Message& message);
    // Removes the waiting popup at once.
    void StopWaiting();

    // The message's text; a message not set logs "Message not set" and gives "".
    [[nodiscard]] static std::string GetText(const Message& message);

    // The waiting popup in use, or null (also once it was destroyed).
    [[nodiscard]] WaitingPopup* CurrentWaitingPopup() const;

    void Awake() override;
    void OnDestroy() override;

    // The scene's first canvas, where overlay popups go; null when there is none.
    [[nodiscard]] static engine::GameObject* FirstCanvas();

private:
    engine::GameObject* Instantiate(const std::string& prefab);

    std::string messagePrefab;
    std::string waitingPrefab;
    engine::Ref<WaitingPopup> waitingPopup;
};

}  // namespace game
