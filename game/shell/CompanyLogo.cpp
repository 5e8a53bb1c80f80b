/*
 * Runs the splash logo's entrance: each update advances a timer, derives alpha and scale from it,
 * and at the end starts the splash's scene change once.
 */
#include "game/shell/CompanyLogo.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "game/shell/Splash.h"

namespace game {

void CompanyLogo::Awake() {
    group = gameObject().GetComponent<engine::CanvasGroup>();
    if (group != nullptr) group->SetAlpha(0.0f);
}

float CompanyLogo::Progress() const { return std::clamp(time / FadeInSeconds, 0.0f, 1.0f); }

void CompanyLogo::Update() {
    if (finished) return;
    // A slow first frame (textures, fonts) must not skip the animation.
    time += std::min(engine::Time::UnscaledDeltaTime(), 0.05f);
    const float t = Progress();
    // Fast at first, slowing towards the end. Halfway, t = 0.5 gives 1 - 0.25 = 0.75, so alpha is
    // 0.75 and scale 0.86 + 0.14 * 0.75 = 0.965.
    const float eased = 1.0f - (1.0f - t) * (1.0f - t);
    if (group != nullptr) group->SetAlpha(eased);
    const float scale = 0.86f + 0.14f * eased;
    transform().SetLocalScale({scale, scale});
    if (t >= 1.0f) FadeInFinished();
}

void CompanyLogo::FadeInFinished() {
    if (finished) return;
    // Set before the routine starts, so Update stops and a second call cannot start another scene
    // change.
    finished = true;
    if (Splash* s = splash.Get()) StartRoutine(s->ChangeScene());
}

void CompanyLogo::SetSplash(Splash* s) { splash = s; }

}  // namespace game
