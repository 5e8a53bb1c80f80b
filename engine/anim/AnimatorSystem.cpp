/*
 * Keeps the list of live animators and, after the world's update, advances each by scaled or
 * unscaled frame time according to its update mode.
 */
#include "engine/anim/AnimatorSystem.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/World.h"

namespace engine {

AnimatorSystem& AnimatorSystem::Of(World& world) {
    if (auto* s = world.GetSystem<AnimatorSystem>()) return *s;
    return world.AddSystem<AnimatorSystem>();
}

void AnimatorSystem::ComponentLiveChanged(Component& component, bool live) {
    auto* a = dynamic_cast<Animator*>(&component);
    if (a == nullptr) return;
    // Erasing first keeps an animator in the list at most once, even if it is reported live twice.
    std::erase(animators_, a);
    if (live) animators_.push_back(a);
}

void AnimatorSystem::AfterUpdate(World& world) {
    // A step may enable or disable animators (events, behaviours, active tracks).
    snapshot_ = animators_;
    const float dt = world.Clock().deltaTime;
    const float unscaled = world.Clock().unscaledDeltaTime;
    for (Animator* a : snapshot_) {
        // Checked before the pointer is used, because an earlier animator's step may have removed
        // this one.
        if (std::find(animators_.begin(), animators_.end(), a) == animators_.end()) continue;
        a->Advance(a->GetUpdateMode() == Animator::UpdateMode::UnscaledTime ? unscaled : dt);
    }
}

}  // namespace engine
