/*
 * Builds the popup state machine once and shares it between all popups. The main path runs Closed,
 * Opening, Open, Closing and back to Closed, with a side loop from Open through Minimising,
 * Minimised and Maximising. Popup only sets the two flags; the transitions turn them into
 * movement, and the behaviours on Opening and Closing report back to it.
 */
#include "game/ui/PopupAnimation.h"

#include <string>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/Curve.h"
#include "game/ui/StateBehaviours.h"
#include "game/ui/Widgets.h"

namespace game {
namespace {

using engine::AnimProperty;
using engine::Curve;

// Each moving state starts from the values its resting state holds, so a change to a held scale,
// rise or colour must be made in the neighbouring tweens too, or the card jumps.
std::shared_ptr<const engine::AnimatorController> Build() {
    auto c = std::make_shared<engine::AnimatorController>();
    const std::string bg(PopupAnimation::BackgroundChild);
    const std::string win(PopupAnimation::WindowChild);
    c->AddBool(std::string(PopupAnimation::Visible), false);
    c->AddBool(std::string(PopupAnimation::Minimised), false);

    // Pushed back: smaller and raised, so it peeks out above the popup in
    // front like the next card of a stack (opaque: a faded card lets the
    // screen below show through it).
    constexpr float backScale = 0.9f;
    const std::string face = win + "/Face";
    const engine::Color front = Palette::Card;
    const engine::Color back = Palette::CardShade;
    constexpr float m = PopupAnimation::MinimiseSeconds;
    constexpr float backRise = PopupAnimation::MinimisedRise;

    // The 0.8 scale is where Opening starts. Closing ends at 0.85 instead, but the step down is
    // unseen because the window's alpha is 0 by then.
    c->AddState("Closed").Hold(bg, AnimProperty::Alpha, 0.0f).Hold(win, AnimProperty::Alpha, 0.0f).Hold(win, AnimProperty::Scale, 0.8f);
    // The window's fade is done after 0.6 * 0.24 = 0.144 seconds, while its scale takes the full
    // 0.24 and swings a little past 1 before it settles.
    c->AddState("Opening", PopupAnimation::OpenSeconds)
        .Tween(bg, AnimProperty::Alpha, 0.0f, 1.0f, Curve::EaseOut())
        .Tween(win, AnimProperty::Alpha, 0.0f, 1.0f, Curve::EaseOut(), 0.0f, PopupAnimation::OpenSeconds * 0.6f)
        .Tween(win, AnimProperty::Scale, 0.8f, 1.0f, Curve::BackOut())
        .Behaviour(std::make_shared<OnPopupOpen>());
    c->AddState("Open").Hold(bg, AnimProperty::Alpha, 1.0f).Hold(win, AnimProperty::Alpha, 1.0f).Hold(win, AnimProperty::Scale, 1.0f);
    // Touches neither the backdrop nor any alpha: the popup behind goes on dimming the scene for
    // the one in front, whose own backdrop Popup::Show turns off.
    c->AddState("Minimising", PopupAnimation::MinimiseSeconds)
        .Tween(win, AnimProperty::Scale, 1.0f, backScale, Curve::EaseOut())
        .Tween(win, AnimProperty::PositionY, 0.0f, backRise, Curve::EaseOut())
        .Colors(face, {{0.0f, front}, {m, back}});
    c->AddState("Minimised")
        .Hold(win, AnimProperty::Scale, backScale)
        .Hold(win, AnimProperty::PositionY, backRise)
        .Colors(face, {{0.0f, back}});
    c->AddState("Maximising", PopupAnimation::MinimiseSeconds)
        .Tween(win, AnimProperty::Scale, backScale, 1.0f, Curve::EaseOut())
        .Tween(win, AnimProperty::PositionY, backRise, 0.0f, Curve::EaseOut())
        .Colors(face, {{0.0f, back}, {m, front}});
    c->AddState("Closing", PopupAnimation::CloseSeconds)
        .Tween(bg, AnimProperty::Alpha, 1.0f, 0.0f, Curve::EaseIn())
        .Tween(win, AnimProperty::Alpha, 1.0f, 0.0f, Curve::EaseIn())
        .Tween(win, AnimProperty::Scale, 1.0f, 0.85f, Curve::EaseIn())
        .Behaviour(std::make_shared<OnPopupClose>());

    const std::string visible(PopupAnimation::Visible);
    const std::string minimised(PopupAnimation::Minimised);
    // Flags are tested only in the resting states; moving states leave at their end. A popup
    // hidden 0.1 seconds into Opening plays the remaining 0.14, passes through Open and then
    // closes for 0.16, about 0.3 seconds in all.
    c->AddTransition("Closed", "Opening").When(visible, true);
    c->AddTransition("Opening", "Open").AtEnd();
    c->AddTransition("Open", "Closing").When(visible, false);
    c->AddTransition("Open", "Minimising").When(minimised, true);
    c->AddTransition("Minimising", "Minimised").AtEnd();
    c->AddTransition("Minimised", "Closing").When(visible, false);
    c->AddTransition("Minimised", "Maximising").When(minimised, false);
    c->AddTransition("Maximising", "Open").AtEnd();
    // A popup shown again while it closes still reaches Closed first, then opens from there
    // because Visible is set.
    c->AddTransition("Closing", "Closed").AtEnd();
    return c;
}

}  // namespace

std::shared_ptr<const engine::AnimatorController> PopupAnimation::Controller() {
    // Built on the first call and kept for the whole run. It is const because all popups play it;
    // the flags are set on each popup's own Animator.
    static const std::shared_ptr<const engine::AnimatorController> controller = Build();
    return controller;
}

}  // namespace game
