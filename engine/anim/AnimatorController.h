#pragma once
// What an animator plays, as data built in code and shared by every object
// that uses it: parameters (booleans and triggers), states with a duration
// and property tracks, transitions, state behaviours and animation events.
//
// Tracks address objects by a path of child names from the animator's object
// ("" is the object itself, "Panel/Title" a grandchild). Times are seconds
// from the start of the state.
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/Curve.h"
#include "engine/core/Math.h"

namespace engine {

class Animator;
class StateBehaviour;

enum class AnimProperty {
    Alpha,      // CanvasGroup alpha
    Scale,      // uniform local scale
    ScaleX,
    ScaleY,
    PositionX,  // anchored position (local position without a RectTransform)
    PositionY,
    Rotation,   // local z rotation, degrees
    Width,      // RectTransform size delta
    Height,
};

struct FloatTrack {
    std::string path;
    AnimProperty property = AnimProperty::Alpha;
    Curve curve;
};

struct ColorKey {
    float time;
    Color color;
};
// The colour of a Graphic, straight lines between keys.
struct ColorTrack {
    std::string path;
    std::vector<ColorKey> keys;
};

struct ActiveKey {
    float time;
    bool active;
};
// The object's active flag: the value of the last key reached.
struct ActiveTrack {
    std::string path;
    std::vector<ActiveKey> keys;
};

struct AnimationEvent {
    float time = 0.0f;
    std::function<void(Animator&)> call;
};

struct AnimatorState {
    std::string name;
    float duration = 0.0f;
    bool loop = false;
    std::vector<FloatTrack> floats;
    std::vector<ColorTrack> colors;
    std::vector<ActiveTrack> actives;
    std::vector<std::shared_ptr<StateBehaviour>> behaviours;
    std::vector<AnimationEvent> events;

    // Tween helpers: a property from -> to over [start, start + length] shaped by ease.
    AnimatorState& Tween(std::string path, AnimProperty property, float from, float to, Curve ease = Curve::EaseInOut(),
                         float start = 0.0f, float length = -1.0f);
    AnimatorState& Hold(std::string path, AnimProperty property, float value);
    AnimatorState& Colors(std::string path, std::vector<ColorKey> keys);
    AnimatorState& Active(std::string path, std::vector<ActiveKey> keys);
    AnimatorState& Behaviour(std::shared_ptr<StateBehaviour> behaviour);
    AnimatorState& Event(float time, std::function<void(Animator&)> call);
};

struct AnimatorCondition {
    std::string parameter;
    bool value = true;  // a bool must equal it; a trigger must be set
};

struct AnimatorTransition {
    int from = -1;  // -1: from any state
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;  // fraction of the state's duration

    AnimatorTransition& When(std::string parameter, bool value = true) {
        conditions.push_back({std::move(parameter), value});
        return *this;
    }
    // Also (or only) once the state has played this fraction of its duration.
    AnimatorTransition& AtEnd(float fraction = 1.0f) {
        hasExitTime = true;
        exitTime = fraction;
        return *this;
    }
};

class AnimatorController {
public:
    enum class ParamType { Bool, Trigger };
    struct Parameter {
        std::string name;
        ParamType type;
        bool defaultValue;
    };

    AnimatorController& AddBool(std::string name, bool defaultValue = false);
    AnimatorController& AddTrigger(std::string name);
    // The first state added is the default one unless another is set.
    AnimatorState& AddState(std::string name, float duration = 0.0f, bool loop = false);
    void SetDefaultState(const std::string& name);
    AnimatorTransition& AddTransition(const std::string& from, const std::string& to);
    AnimatorTransition& AddAnyStateTransition(const std::string& to);

    [[nodiscard]] int FindState(const std::string& name) const;  // -1 when none
    [[nodiscard]] const AnimatorState& State(int index) const { return states_.at(static_cast<std::size_t>(index)); }
    [[nodiscard]] int StateCount() const { return static_cast<int>(states_.size()); }
    [[nodiscard]] int DefaultState() const { return defaultState_; }
    [[nodiscard]] const std::vector<Parameter>& Parameters() const { return parameters_; }
    [[nodiscard]] const std::deque<AnimatorTransition>& Transitions() const { return transitions_; }

private:
    std::vector<Parameter> parameters_;
    std::deque<AnimatorState> states_;  // stable references while building
    std::deque<AnimatorTransition> transitions_;
    int defaultState_ = 0;
};

}  // namespace engine
