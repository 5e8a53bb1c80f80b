#pragma once
// The animator controller of anything that fades in and out on one bool
// parameter (the race display, the game-over content, the cloud mark, the
// gallery's popup). Two states when it hides at once: Hidden, and Shown
// fading in. With a hiding time, four: Hidden, Showing, Shown (holding),
// Hiding; each of the moving ones plays to its end. Optionally a child grows
// in and shrinks out with the fade, and a child is active only while shown.
// The caller may add to the states (a breathing loop, behaviours) before
// the controller is shared.
#include <memory>
#include <string>

namespace engine {
class AnimatorController;
struct AnimatorState;
}  // namespace engine

namespace game {

struct FadeShape {
    std::string parameter = "Visible";
    std::string hidden = "Hidden";
    std::string showing = "Showing";  // four states only
    std::string shown = "Shown";
    std::string hiding = "Hiding";  // four states only
    float inSeconds = 0.3f;
    float alphaInSeconds = -1.0f;  // the fade inside inSeconds (-1: all of it)
    float outSeconds = 0.0f;       // 0: hidden at once (two states)
    float shownSeconds = 0.0f;     // four states: the length of Shown, and whether it loops
    bool shownLoops = false;
    std::string scaled = "";   // what grows in and shrinks out ("" the object itself)
    float hiddenScale = 1.0f;  // 1: nothing scales
    float outScale = 1.0f;     // the scale reached at the end of hiding
    std::string activeWhileShown = "";  // empty: none
};

// The built states, to add to before sharing (null: not in this shape).
struct FadeStates {
    engine::AnimatorState* hidden = nullptr;
    engine::AnimatorState* showing = nullptr;
    engine::AnimatorState* shown = nullptr;
    engine::AnimatorState* hiding = nullptr;
};

[[nodiscard]] std::shared_ptr<engine::AnimatorController> FadeController(const FadeShape& shape, FadeStates* states = nullptr);

}  // namespace game
