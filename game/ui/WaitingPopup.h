#pragma once
// The one popup shown while something slow runs (an activity indicator and
// a text, optionally a cancel button), then switched to its result, which
// the player closes.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

class Popup;

class WaitingPopup : public engine::Component {
public:
    using Callback = std::function<void()>;

    struct Parts {
        engine::GameObject* waitingGroup = nullptr;
        engine::GameObject* resultGroup = nullptr;
        engine::Text* waitingText = nullptr;
        engine::Text* resultText = nullptr;
        engine::GameObject* closeButton = nullptr;
        Popup* popup = nullptr;
    };
    // Wiring, done by the template.
    void SetParts(const Parts& parts);

    // The cancel button shows only when there is something to cancel.
    void Show(const std::string& text, Callback onForceClose);
    void Finished(const std::string& text);
    // Bound to the result's OK button.
    void Close();
    // Bound to the cancel button.
    void ForceClose();

    [[nodiscard]] bool Waiting() const { return waiting; }
    [[nodiscard]] Popup* GetPopup() const { return popup; }
    [[nodiscard]] engine::GameObject* CloseButton() const { return closeButton.Get(); }
    [[nodiscard]] const std::string& WaitingText() const;
    [[nodiscard]] const std::string& ResultText() const;
    [[nodiscard]] bool ShowsResult() const;

private:
    engine::Ref<engine::GameObject> waitingGroup;
    engine::Ref<engine::GameObject> resultGroup;
    engine::Text* waitingText = nullptr;
    engine::Text* resultText = nullptr;
    engine::Ref<engine::GameObject> closeButton;
    Popup* popup = nullptr;
    bool waiting = false;
    Callback onForceClose;
};

}  // namespace game
