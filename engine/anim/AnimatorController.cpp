/*
 * Builds the tables an Animator plays, by appending to lists and returning references so that
 * calls can be chained. State names are turned into indexes as transitions are added, so both
 * states must exist by then. Names of parameters and paths are stored unchecked and looked up only
 * during play.
 */
#include "engine/anim/AnimatorController.h"

#include <stdexcept>

namespace engine {

AnimatorState& AnimatorState::Tween(std::string path, AnimProperty property, float from, float to, Curve ease, float start,
                                    float length) {
    // A negative length means up to the end of the state. With duration 1 and start 0.25 the
    // length becomes 0.75, and the keys are then moved 0.25 later.
    if (length < 0.0f) length = duration - start;
    Curve c = ease.Remapped(length, from, to);
    std::vector<Keyframe> keys = c.Keys();
    for (auto& k : keys) k.time += start;
    floats.push_back({std::move(path), property, Curve(std::move(keys))});
    return *this;
}

AnimatorState& AnimatorState::Hold(std::string path, AnimProperty property, float value) {
    // The Animator writes this value again on each step, overriding changes made elsewhere while
    // the state lasts.
    floats.push_back({std::move(path), property, Curve::Constant(value)});
    return *this;
}

AnimatorState& AnimatorState::Colors(std::string path, std::vector<ColorKey> keys) {
    // Not sorted here; playback relies on ascending key times.
    colors.push_back({std::move(path), std::move(keys)});
    return *this;
}

AnimatorState& AnimatorState::Active(std::string path, std::vector<ActiveKey> keys) {
    actives.push_back({std::move(path), std::move(keys)});
    return *this;
}

AnimatorState& AnimatorState::Behaviour(std::shared_ptr<StateBehaviour> behaviour) {
    behaviours.push_back(std::move(behaviour));
    return *this;
}

AnimatorState& AnimatorState::Event(float time, std::function<void(Animator&)> call) {
    // A time beyond the state's duration never fires, since playback cuts its ranges there.
    events.push_back({time, std::move(call)});
    return *this;
}

AnimatorController& AnimatorController::AddBool(std::string name, bool defaultValue) {
    parameters_.push_back({std::move(name), ParamType::Bool, defaultValue});
    return *this;
}

AnimatorController& AnimatorController::AddTrigger(std::string name) {
    parameters_.push_back({std::move(name), ParamType::Trigger, false});
    return *this;
}

AnimatorState& AnimatorController::AddState(std::string name, float duration, bool loop) {
    AnimatorState s;
    s.name = std::move(name);
    s.duration = duration < 0.0f ? 0.0f : duration;
    // Playback divides by the duration of looping states, so a state without length can't loop.
    s.loop = loop && duration > 0.0f;
    states_.push_back(std::move(s));
    return states_.back();
}

int AnimatorController::FindState(const std::string& name) const {
    for (std::size_t i = 0; i < states_.size(); ++i) {
        // With duplicate names the first state wins.
        if (states_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

void AnimatorController::SetDefaultState(const std::string& name) {
    const int i = FindState(name);
    // Mistakes in building throw at once, while unknown names during play are only logged.
    if (i < 0) throw std::invalid_argument("Animator controller: no state " + name);
    defaultState_ = i;
}

AnimatorTransition& AnimatorController::AddTransition(const std::string& from, const std::string& to) {
    const int f = FindState(from);
    const int t = FindState(to);
    if (f < 0 || t < 0) throw std::invalid_argument("Animator controller: transition between unknown states " + from + " -> " + to);
    // Starts without conditions or exit time, so it is taken at the first check unless the caller
    // adds some. The order of adding decides priority.
    transitions_.push_back({f, t, {}, false, 1.0f});
    return transitions_.back();
}

AnimatorTransition& AnimatorController::AddAnyStateTransition(const std::string& to) {
    const int t = FindState(to);
    if (t < 0) throw std::invalid_argument("Animator controller: transition to unknown state " + to);
    transitions_.push_back({-1, t, {}, false, 1.0f});
    return transitions_.back();
}

}  // namespace engine
