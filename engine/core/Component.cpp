/*
 * Passes a component's enabling and routine calls to the world of its owning object, so they need
 * a component that GameObject::Attach has already given an owner.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

Transform& Component::transform() const { return owner_->transform(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    owner_->world().RefreshLive(*this);
}

bool Component::IsLive() const { return live_; }

RoutineHandle Component::StartRoutine(Routine routine) {
    return owner_->world().StartRoutine(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle& handle) {
    if (handle) owner_->world().StopRoutine(handle);
    // Emptied in either case, so stopping through the same handle again does nothing.
    handle = {};
}

void Component::StopAllRoutines() { owner_->world().StopRoutinesOf(*this); }

}  // namespace engine
