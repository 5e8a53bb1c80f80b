#include "game/ui/MessagePopup.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/ui/Popup.h"

namespace game {

void MessagePopup::Show(Callback callback) {
    onClose = std::move(callback);
    if (popup != nullptr) popup->Show(nullptr);
}

void MessagePopup::SetText(const std::string& text) {
    if (textContainer != nullptr) textContainer->SetText(text);
}

const std::string& MessagePopup::GetText() const {
    static const std::string none;
    return textContainer != nullptr ? textContainer->GetText() : none;
}

void MessagePopup::Close() {
    if (popup == nullptr) return;
    // Runs from Closed() of the popup on this same object, so this component is still there.
    popup->HideWithCallback([this] {
        Callback callback = std::exchange(onClose, nullptr);
        if (callback) callback();
        engine::GameObject::Destroy(gameObject());
    });
}

}  // namespace game
