/*
 * Fits the letter-box once on creation and publishes the ratio through LaneFit, giving up both
 * claims on destruction.
 */
#include "game/race/scene/CameraManager.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"

namespace game {

void CameraManager::Fit(int screenWidth, int screenHeight) {
    const LetterboxFit fit = FitLetterbox(screenWidth, screenHeight, minRatio, maxRatio);
    viewport = fit.viewport;
    screenRatio = fit.screenRatio;
    if (auto* camera = gameObject().GetComponent<engine::Camera>()) camera->SetAspectRange(minRatio, maxRatio);
}

void CameraManager::Awake() {
    // A duplicate must stop here, or it would go on to take over LaneFit from the instance already
    // in place.
    if (!ClaimOrDestroy(*this)) return;
    LaneFit::Claim(*this);
    Fit(engine::Screen::Width(), engine::Screen::Height());
}

void CameraManager::OnDestroy() {
    LaneFit::Release(*this);
    Release(*this);
}

}  // namespace game
