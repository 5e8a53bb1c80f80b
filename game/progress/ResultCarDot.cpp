/*
 * Takes the image's colour at Awake as the unlit colour, which SetActive(false) puts back; without
 * an image only the flag changes.
 */
#include "game/progress/ResultCarDot.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

namespace game {

void ResultCarDot::Awake() {
    image = gameObject().GetComponent<engine::Image>();
    if (image != nullptr) inactiveColor = image->GetColor();
}

void ResultCarDot::SetActive(bool active) {
    lit = active;
    if (image != nullptr) image->SetColor(active ? activeColor : inactiveColor);
}

}  // namespace game
