#include "game/ui/FadeAnimation.h"

#include "engine/anim/AnimatorController.h"
#include "engine/anim/Curve.h"

namespace game {

using engine::AnimProperty;
using engine::Curve;

std::shared_ptr<engine::AnimatorController> FadeController(const FadeShape& shape, FadeStates* states) {
    auto c = std::make_shared<engine::AnimatorController>();
    const bool scales = shape.hiddenScale != 1.0f;
    const bool content = !shape.activeWhileShown.empty();
    c->AddBool(shape.parameter, false);

    auto& hidden = c->AddState(shape.hidden).Hold("", AnimProperty::Alpha, 0.0f);
    if (scales) hidden.Hold(shape.scaled, AnimProperty::Scale, shape.hiddenScale);
    if (content) hidden.Active(shape.activeWhileShown, {{0.0f, false}});

    // Two states: Shown is the fade itself and hiding is at once.
    auto& in = shape.outSeconds > 0.0f ? c->AddState(shape.showing, shape.inSeconds) : c->AddState(shape.shown, shape.inSeconds);
    in.Tween("", AnimProperty::Alpha, 0.0f, 1.0f, Curve::EaseOut(), 0.0f, shape.alphaInSeconds);
    if (scales) in.Tween(shape.scaled, AnimProperty::Scale, shape.hiddenScale, 1.0f, Curve::BackOut());
    if (content) in.Active(shape.activeWhileShown, {{0.0f, true}});
    FadeStates built{&hidden, nullptr, &in, nullptr};

    if (shape.outSeconds > 0.0f) {
        auto& shown = c->AddState(shape.shown, shape.shownSeconds, shape.shownLoops).Hold("", AnimProperty::Alpha, 1.0f);
        if (content) shown.Active(shape.activeWhileShown, {{0.0f, true}});
        auto& out = c->AddState(shape.hiding, shape.outSeconds).Tween("", AnimProperty::Alpha, 1.0f, 0.0f, Curve::EaseIn());
        if (scales) out.Tween(shape.scaled, AnimProperty::Scale, 1.0f, shape.outScale, Curve::EaseIn());
        built = FadeStates{&hidden, &in, &shown, &out};
        c->AddTransition(shape.hidden, shape.showing).When(shape.parameter, true);
        c->AddTransition(shape.showing, shape.shown).AtEnd();
        c->AddTransition(shape.shown, shape.hiding).When(shape.parameter, false);
        c->AddTransition(shape.hiding, shape.hidden).AtEnd();
    } else {
        c->AddTransition(shape.hidden, shape.shown).When(shape.parameter, true);
        c->AddTransition(shape.shown, shape.hidden).When(shape.parameter, false);
    }
    if (states != nullptr) *states = built;
    return c;
}

}  // namespace game
