#pragma once
// Code attached to an animator state, called as the animator enters and
// leaves it. Behaviours belong to the shared controller, so they keep no
// state of their own: everything they act on is reached through the animator
// that calls them.
namespace engine {

class Animator;

class StateBehaviour {
public:
    virtual ~StateBehaviour() = default;
    virtual void OnStateEnter(Animator& /*animator*/) {}
    virtual void OnStateExit(Animator& /*animator*/) {}
};

}  // namespace engine
