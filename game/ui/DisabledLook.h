#pragma once
// Beside a round button that is sometimes disabled (a continue button waiting
// for an answer): while the button cannot be pressed it turns a quiet grey,
// so it reads as "not yet" rather than as pressed.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

class DisabledLook : public engine::Component {
public:
    struct Parts {
        engine::Button* button = nullptr;
        engine::Image* face = nullptr;
        engine::Image* lip = nullptr;
        engine::Text* label = nullptr;
    };
    void SetParts(Parts parts);
    void LateUpdate() override;

private:
    void Apply(bool enabled);

    engine::Ref<engine::Button> button;
    engine::Ref<engine::Image> face;
    engine::Ref<engine::Image> lip;
    engine::Ref<engine::Text> label;
    engine::Color faceColor, lipColor, labelColor;
    int shown = -1;  // unknown, 0 disabled, 1 enabled
};

}  // namespace game
