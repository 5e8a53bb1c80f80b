#pragma once
// Our own rating dialog on the desktop: "Enjoying Laneloop?" with a button
// that opens the store page and one that closes it for now. Made from the
// "ReviewPopup" template, destroyed when closed.
#include <functional>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

namespace game {

class Popup;

class ReviewPopup : public engine::Component {
public:
    static constexpr const char* TemplateName = "ReviewPopup";
    using Callback = std::function<void(bool rated)>;

    static void Register();
    static engine::GameObject& Build(engine::GameObject* parent);

    void SetPopup(Popup* p) { popup = p; }
    // Opens the popup; onClose runs once it has closed.
    void Show(Callback onClose);
    // Bound to the buttons.
    void Close(bool rated);

private:
    Popup* popup = nullptr;
    Callback onClose;
    bool closing = false;
};

}  // namespace game
