#pragma once
// Plays a shared AnimatorController on its object. Each frame (after the
// routines, before LateUpdate) the current state's time advances, the
// animation events it passed fire (once per pass of the state), the tracks
// are applied, and the first transition whose conditions hold is taken:
// triggers it used are consumed, the behaviours of the state left get
// OnStateExit, those of the state entered OnStateEnter. Switching is
// immediate (no blending).
//
// Like the engine the game was designed for, enabling the animator (its
// object becoming active) starts over: parameters back to their defaults,
// default state at time 0 with its first pose applied.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

class AnimatorController;
struct AnimatorState;
class GameObject;

class Animator : public Component {
public:
    enum class UpdateMode { Normal, UnscaledTime };

    void SetController(std::shared_ptr<const AnimatorController> controller);
    [[nodiscard]] const AnimatorController* Controller() const { return controller_.get(); }
    void SetUpdateMode(UpdateMode mode) { updateMode_ = mode; }
    [[nodiscard]] UpdateMode GetUpdateMode() const { return updateMode_; }

    // Unknown names are logged (once each) and ignored.
    void SetBool(const std::string& name, bool value);
    [[nodiscard]] bool GetBool(const std::string& name) const;
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    [[nodiscard]] bool HasParameter(const std::string& name) const;

    [[nodiscard]] const std::string& CurrentStateName() const;
    [[nodiscard]] bool IsInState(const std::string& name) const { return CurrentStateName() == name; }
    // Seconds since the current state was entered.
    [[nodiscard]] float StateTime() const { return time_; }
    // Passes of the state played (1.5 = half way through the second pass).
    [[nodiscard]] float NormalizedTime() const;

    // Jumps to a state now (its behaviours and the left state's are called).
    void Play(const std::string& state);
    // One step of dt seconds (the animator system calls it each frame).
    void Advance(float dt);

    void OnEnable() override;
    void Awake() override;

private:
    struct Param {
        std::string name;
        bool trigger;
        bool value;
    };
    struct Binding {
        Ref<GameObject> target;
    };
    Param* FindParam(const std::string& name);
    [[nodiscard]] const Param* FindParam(const std::string& name) const;
    void Restart();
    void Enter(int state);
    void SwitchTo(int state);
    void Bind();
    void ApplyPose();
    void FireEvents(float from, float to, bool includeEnd);
    [[nodiscard]] int PickTransition();
    [[nodiscard]] const AnimatorState* Current() const;
    void WarnUnknown(const std::string& name) const;

    std::shared_ptr<const AnimatorController> controller_;
    UpdateMode updateMode_ = UpdateMode::Normal;
    std::vector<Param> params_;
    int state_ = -1;
    float time_ = 0.0f;
    bool endReached_ = false;
    std::vector<Ref<GameObject>> floatTargets_;
    std::vector<Ref<GameObject>> colorTargets_;
    std::vector<Ref<GameObject>> activeTargets_;
    mutable std::vector<std::string> warned_;
};

}  // namespace engine
