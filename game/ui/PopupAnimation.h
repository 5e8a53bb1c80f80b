#pragma once
// The one animator controller every popup plays. A popup object has two
// children it animates: "Background" (the dimming backdrop, faded) and
// "Window" (the card, scaled and faded). Both need a CanvasGroup for their
// alpha. Parameters: "Visible" (open) and "Minimised" (pushed back behind a
// popup opened from it). The window rests at the popup's centre (anchored
// position 0): pushed back it rises by MinimisedRise and its card face
// ("Window/Face", as Widgets::Card makes it) turns a shade darker. The opening state carries OnPopupOpen, the closing
// state OnPopupClose. States play to their end before the next one starts,
// so a popup never jumps mid-animation.
#include <memory>
#include <string_view>

namespace engine {
class AnimatorController;
}

namespace game {

class PopupAnimation {
public:
    static constexpr std::string_view Visible = "Visible";
    static constexpr std::string_view Minimised = "Minimised";
    static constexpr std::string_view BackgroundChild = "Background";
    static constexpr std::string_view WindowChild = "Window";
    // The resting states: a callback asked for in them has nothing to wait for.
    static constexpr std::string_view OpenState = "Open";
    static constexpr std::string_view ClosedState = "Closed";

    static constexpr float OpenSeconds = 0.24f;
    static constexpr float CloseSeconds = 0.16f;
    static constexpr float MinimiseSeconds = 0.18f;
    static constexpr float MinimisedRise = 110.0f;

    [[nodiscard]] static std::shared_ptr<const engine::AnimatorController> Controller();
};

}  // namespace game
