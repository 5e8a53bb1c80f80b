#pragma once
// Advances every live Animator once per frame, after the routines and before
// LateUpdate. Installed by the first animator.
#include <vector>

#include "engine/core/System.h"

namespace engine {

class Animator;

class AnimatorSystem : public System {
public:
    static AnimatorSystem& Of(World& world);

    void AfterUpdate(World& world) override;
    void ComponentLiveChanged(Component& component, bool live) override;
    [[nodiscard]] std::size_t Count() const { return animators_.size(); }

private:
    std::vector<Animator*> animators_;
    std::vector<Animator*> snapshot_;
};

}  // namespace engine
