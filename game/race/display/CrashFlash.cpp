#include "game/race/display/CrashFlash.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "game/race/scene/Game.h"

namespace game {

float CrashFlash::AlphaAt(float a) {
    if (a < 0.0f || a >= Duration) return 0.0f;
    const float t = 1.0f - a / Duration;
    return PeakAlpha * t * t;  // fast fall-off: a flash, not a fade
}

void CrashFlash::Awake() {
    group = gameObject().GetComponent<engine::CanvasGroup>();
    if (group != nullptr) group->SetAlpha(0.0f);
    crash = Game::OnCrash().Subscribe([this] { Flash(); });
}

void CrashFlash::Flash() {
    age = 0.0f;
    if (group != nullptr) group->SetAlpha(AlphaAt(age));
}

void CrashFlash::Update() {
    if (age >= Duration) return;
    // Real time: the flash plays out whatever the race's time scale does.
    age += engine::Time::UnscaledDeltaTime();
    if (group != nullptr) group->SetAlpha(AlphaAt(age));
}

}  // namespace game
