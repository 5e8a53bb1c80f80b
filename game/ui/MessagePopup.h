#pragma once
// A short-lived popup with one text and an OK button: made by
// MessagesManager for each message, destroyed when closed.
#include <functional>
#include <string>

#include "engine/core/Component.h"

namespace engine {
class Text;
}

namespace game {

class Popup;

class MessagePopup : public engine::Component {
public:
    using Callback = std::function<void()>;

    // Wiring, done by the template.
    void SetTextContainer(engine::Text* text) { textContainer = text; }
    void SetPopup(Popup* p) { popup = p; }

    // Stores onClose and opens the popup over a dimmed background.
    void Show(Callback onClose);
    void SetText(const std::string& text);
    [[nodiscard]] const std::string& GetText() const;
    // Bound to the OK button: closes, then runs onClose and destroys the popup.
    void Close();

    [[nodiscard]] Popup* GetPopup() const { return popup; }

private:
    engine::Text* textContainer = nullptr;
    Popup* popup = nullptr;
    Callback onClose;
};

}  // namespace game
