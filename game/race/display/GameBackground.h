#pragma once
// Gives the race scene its colour theme: the backdrop around the track, the
// lap counter's dial and needle, the pause icon and the add-car control.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Image;
class SpriteRenderer;
}  // namespace engine

namespace game {

class ManualReleaser;
class ThemeManager;
struct ColorTheme;

class GameBackground : public engine::Component {
public:
    void SetImages(engine::Image* circle, engine::Image* needle, std::vector<engine::Image*> pause) {
        counterCircle = circle;
        counterNeedle = needle;
        pauseIcon = std::move(pause);
    }
    void SetManualReleaser(ManualReleaser* releaser) { manualReleaser = releaser; }
    // Where the themes come from (none: the colours stay).
    void SetThemes(ThemeManager* cycle);
    // Takes the next theme of the cycle and applies it.
    void ChangeColor();
    void Apply(const ColorTheme& theme);

    void Awake() override;

private:
    engine::Image* counterCircle = nullptr;
    engine::Image* counterNeedle = nullptr;
    std::vector<engine::Image*> pauseIcon;  // the icon's pieces
    ManualReleaser* manualReleaser = nullptr;
    engine::Ref<ThemeManager> themes;
    engine::SpriteRenderer* backgroundImage = nullptr;
};

}  // namespace game
