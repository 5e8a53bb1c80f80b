#pragma once
// The popup templates of the game, registered with engine::Templates, and
// the shell every popup is built on: a stretched root carrying Panel,
// Animator (the shared popup controller) and Popup, with a dimming
// "Background" and a card "Window" that the animations scale and fade.
#include <string_view>

#include "engine/core/Math.h"

namespace engine {
class Button;
class GameObject;
}

namespace game {

class Popup;

class PopupTemplates {
public:
    static constexpr std::string_view MessagePopupName = "MessagePopup";
    static constexpr std::string_view WaitingPopupName = "WaitingPopup";

    // Registers the templates above unless a template of that name exists.
    static void Register();

    struct Shell {
        engine::GameObject* root;
        engine::GameObject* window;  // animated
        engine::GameObject* face;    // the card: content goes here
        Popup* popup;
    };
    // A popup, closed until shown, with a card of this size at the centre.
    static Shell BuildShell(const char* name, engine::GameObject* parent, engine::Vec2 windowSize);
    // The button hides the shell's popup, and Escape presses it.
    static void CloseWith(const Shell& shell, engine::Button& button);

    static engine::GameObject& BuildMessagePopup(engine::GameObject* parent);
    static engine::GameObject& BuildWaitingPopup(engine::GameObject* parent);
};

}  // namespace game
