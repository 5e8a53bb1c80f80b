/*
 * Turns the camera's normalized viewport and half height into a pixel mapping for a given target
 * size, computed afresh on each call so that camera changes show at once.
 */
#include "game/race/RaceView.h"

#include "engine/core/GameObject.h"
#include "game/race/CameraManager.h"

namespace game {

RaceView CurrentRaceView(int pixelWidth, int pixelHeight) {
    const float w = static_cast<float>(pixelWidth);
    const float h = static_cast<float>(pixelHeight);
    RaceView view;
    float halfHeight = 5.0f;
    engine::Rect viewport{0.0f, 0.0f, 1.0f, 1.0f};
    if (const CameraManager* camera = CameraManager::Instance()) {
        viewport = camera->Viewport();
        halfHeight = camera->OrthographicSize();
        view.center = camera->transform().Position();
    }
    view.pixelRect = {viewport.x * w, viewport.y * h, viewport.w * w, viewport.h * h};
    // The scale comes from the viewport's height, not the target's, so bars above and below shrink
    // the picture. A viewport 1920 pixels high with half height 5 gives 192 pixels per unit.
    view.pixelsPerUnit = view.pixelRect.h / (2.0f * halfHeight);
    return view;
}

}  // namespace game
