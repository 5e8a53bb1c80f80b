#pragma once
// An engine module that takes part in the frame (input, physics, animation,
// drawing). Systems run in the order they were added.
namespace engine {

class World;
class Component;

class System {
public:
    virtual ~System() = default;
    // Before anything else in the frame (input is gathered here).
    virtual void BeginFrame(World& /*world*/) {}
    // After Start, before Update (physics steps and contact delivery).
    virtual void BeforeUpdate(World& /*world*/) {}
    // After routines, before LateUpdate (animators).
    virtual void AfterUpdate(World& /*world*/) {}
    // After LateUpdate (layout).
    virtual void AfterLateUpdate(World& /*world*/) {}
    // Drawing; called by World::Render, outside the frame's logic.
    virtual void Render(World& /*world*/) {}
    // A component went live (awake, enabled, object active) or stopped being live.
    // Systems track the components they serve here, so no component has to
    // remember to register itself.
    virtual void ComponentLiveChanged(Component& /*component*/, bool /*live*/) {}
    // Objects are about to be destroyed at the end of the frame or by a scene load.
    virtual void EndFrame(World& /*world*/) {}
};

}  // namespace engine
