/*
 * Fits the letterboxed viewport to the screen once in Awake and publishes the result through a
 * static instance. The pixel size comes from the render system's display, or from the fallback
 * size when the world has no render system; SetScreenSize therefore has to run before Awake to
 * matter.
 */
#include "game/race/CameraManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Display.h"
#include "engine/render/RenderSystem.h"

namespace game {
namespace {
int fallbackWidth = 1080;
int fallbackHeight = 1920;
}  // namespace

void CameraManager::SetScreenSize(int width, int height) {
    fallbackWidth = width;
    fallbackHeight = height;
}

void CameraManager::Fit(int screenWidth, int screenHeight) {
    const LetterboxFit fit = FitLetterbox(screenWidth, screenHeight, minRatio, maxRatio);
    viewport = fit.viewport;
    screenRatio = fit.screenRatio;
}

void CameraManager::Awake() {
    instance = this;
    int w = fallbackWidth;
    int h = fallbackHeight;
    if (const auto* render = gameObject().world().GetSystem<engine::RenderSystem>()) {
        w = render->display().PixelWidth();
        h = render->display().PixelHeight();
    }
    Fit(w, h);
}

void CameraManager::OnDestroy() {
    // A manager created later has taken over the instance, and destroying the older one must not
    // clear it.
    if (instance == this) instance = nullptr;
}

}  // namespace game
