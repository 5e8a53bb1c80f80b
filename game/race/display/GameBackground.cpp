#include "game/race/display/GameBackground.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "game/race/display/ManualReleaser.h"
#include "game/race/scene/ColorTheme.h"
#include "game/race/scene/ThemeManager.h"

namespace game {

void GameBackground::Awake() { backgroundImage = gameObject().GetComponent<engine::SpriteRenderer>(); }

void GameBackground::ChangeColor() {
    if (ThemeManager* cycle = themes.Get()) Apply(cycle->GetNextTheme());
}

void GameBackground::Apply(const ColorTheme& theme) {
    if (backgroundImage != nullptr) {
        backgroundImage->SetColor(theme.background);
        backgroundImage->MarkChanged();
    }
    // Letter-box bars: a deeper shade of the ground the track is drawn on, so
    // a wide window reads as one scene with the track (the themed colours sit
    // on the display's controls, which stay inside the track's viewport).
    if (engine::Camera* camera = engine::Camera::Main()) {
        camera->SetBarColor(engine::Color::Lerp(camera->BackgroundColor(), engine::Color::Hex(0x0B1020), 0.45f));
    }
    if (counterCircle != nullptr) counterCircle->SetColor(theme.counterCircle);
    if (counterNeedle != nullptr) counterNeedle->SetColor(theme.counterNeedle);
    for (engine::Image* piece : pauseIcon) piece->SetColor(theme.background);
    if (manualReleaser != nullptr) manualReleaser->SetTheme(theme);
}

void GameBackground::SetThemes(ThemeManager* cycle) { themes = cycle; }

}  // namespace game
