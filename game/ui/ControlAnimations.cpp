/*
 * Builds one animator controller for a switch and one for an arrow, each made on first request and
 * then shared as read-only by the callers. Both use the same five state names, so AddStates can
 * wire the same transitions into either. Each builder declares its states before calling it, since
 * the transitions refer to them by name.
 */
#include "game/ui/ControlAnimations.h"

#include "engine/anim/AnimatorController.h"
#include "game/ui/Widgets.h"

namespace game {
namespace {

using engine::AnimProperty;
using engine::Curve;

constexpr float kSlide = 0.14f;

// Init -> On/Off at once; Off <-> On through timed turns.
void AddStates(engine::AnimatorController& c) {
    c.AddBool("Active", false);
    c.AddTransition("Init", "On").When("Active", true);
    c.AddTransition("Init", "Off").When("Active", false);
    c.AddTransition("Off", "TurningOn").When("Active", true);
    // A turn is left only at its end. If Active flips back halfway, TurningOn still plays out to
    // On, which then sees false and starts TurningOff.
    c.AddTransition("TurningOn", "On").AtEnd();
    c.AddTransition("On", "TurningOff").When("Active", false);
    c.AddTransition("TurningOff", "Off").AtEnd();
}

std::shared_ptr<const engine::AnimatorController> BuildSwitch() {
    auto c = std::make_shared<engine::AnimatorController>();
    constexpr float x = ControlAnimations::KnobTravel;
    const engine::Color off = Palette::QuietDark;
    const engine::Color on = Palette::Primary;
    c->AddState("Init");
    // The resting states hold the same values the turns start and end with, so there is no jump
    // between them: the knob rests at -38, TurningOn moves it from -38 to 38, and On holds 38.
    // Change both together.
    c->AddState("Off").Hold("Knob", AnimProperty::PositionX, -x).Colors("", {{0.0f, off}});
    c->AddState("TurningOn", kSlide)
        .Tween("Knob", AnimProperty::PositionX, -x, x, Curve::EaseInOut())
        .Colors("", {{0.0f, off}, {kSlide, on}});
    c->AddState("On").Hold("Knob", AnimProperty::PositionX, x).Colors("", {{0.0f, on}});
    c->AddState("TurningOff", kSlide)
        .Tween("Knob", AnimProperty::PositionX, x, -x, Curve::EaseInOut())
        .Colors("", {{0.0f, on}, {kSlide, off}});
    AddStates(*c);
    return c;
}

std::shared_ptr<const engine::AnimatorController> BuildArrow() {
    auto c = std::make_shared<engine::AnimatorController>();
    c->AddState("Init");
    c->AddState("Off").Hold("", AnimProperty::Rotation, 0.0f);
    // A quarter turn over 0.14 * 2 = 0.28, twice the length of the knob's slide.
    c->AddState("TurningOn", kSlide * 2.0f).Tween("", AnimProperty::Rotation, 0.0f, -90.0f, Curve::EaseInOut());
    c->AddState("On").Hold("", AnimProperty::Rotation, -90.0f);
    c->AddState("TurningOff", kSlide * 2.0f).Tween("", AnimProperty::Rotation, -90.0f, 0.0f, Curve::EaseInOut());
    AddStates(*c);
    return c;
}

}  // namespace

std::shared_ptr<const engine::AnimatorController> ControlAnimations::Switch() {
    static const std::shared_ptr<const engine::AnimatorController> controller = BuildSwitch();
    return controller;
}

std::shared_ptr<const engine::AnimatorController> ControlAnimations::Arrow() {
    static const std::shared_ptr<const engine::AnimatorController> controller = BuildArrow();
    return controller;
}

}  // namespace game
