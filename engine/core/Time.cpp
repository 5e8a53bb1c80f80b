/*
 * Forwards each static call to the clock of the running world, so a World must exist first:
 * World::Get aborts the process when there is none.
 */
#include "engine/core/Time.h"

#include <algorithm>

#include "engine/core/World.h"

namespace engine {

float Time::DeltaTime() { return World::Get().Clock().deltaTime; }
float Time::UnscaledDeltaTime() { return World::Get().Clock().unscaledDeltaTime; }
float Time::TimeScale() { return World::Get().Clock().timeScale; }
// A negative or NaN scale becomes 0.
void Time::SetTimeScale(float scale) { World::Get().Clock().timeScale = std::max(0.0f, scale); }
double Time::TimeSinceStart() { return World::Get().Clock().time; }
double Time::RealtimeSinceStartup() { return World::Get().Clock().unscaledTime; }
std::int64_t Time::FrameCount() { return World::Get().Clock().frameCount; }

}  // namespace engine
