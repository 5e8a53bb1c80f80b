#pragma once
// Pieces the menu screens share: the branded backdrop, the game's mark as
// an image, the price pill, link texts and the unlock popup's layout that
// both unlock popups are built from (the icons are game/ui/Icons).
#include <string>

#include "engine/core/Math.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace game {

class PictureImage;
class Popup;
struct UnlockOffer;

class MenuWidgets {
public:
    // The camera and a full-screen canvas with the deep blue gradient of the shell.
    static engine::GameObject& ShellCanvas(const char* backdropName);
    static engine::GameObject& MarkImage(engine::GameObject* parent, engine::Vec2 anchor, engine::Vec2 position, float size);
    // A rounded pill with a coin and an amount.
    static engine::Text& PricePill(engine::GameObject* parent, const char* name, engine::Vec2 anchor, engine::Vec2 position,
                                   engine::Vec2 size, engine::Color background, engine::Color ink);
    // An underlined-looking text button, for page links.
    static engine::Button& Link(engine::GameObject* parent, const char* name, engine::Vec2 anchor, engine::Vec2 position,
                                engine::Vec2 size, const std::string& text, engine::Color color);

    struct UnlockPopupParts {
        Popup* popup;
        engine::GameObject* root;
        engine::GameObject* face;
        engine::GameObject* pictureFrame;  // where the item's picture goes
        engine::Button* payButton;
        engine::Button* closeButton;
    };
    // Title, picture frame, price, the "enough" group with payButton, the "not enough" group, and a closeButton.
    static UnlockPopupParts UnlockPopup(engine::GameObject& canvas, const char* name, const std::string& title, UnlockOffer& offer);
};

}  // namespace game
