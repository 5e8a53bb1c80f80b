#pragma once
// Deals out colour themes: every race scene gets the next theme of a cycle
// that starts with the main theme, followed by the game themes shuffled once
// per run of the app.
#include <vector>

#include "engine/core/Component.h"
#include "game/core/SingleInstance.h"
#include "game/race/scene/ColorTheme.h"

namespace game {

class ThemeManager : public engine::Component, public SingleInstance<ThemeManager> {
public:

    // Themes to deal; by default the shipped content/themes/themes.json.
    void SetThemes(ThemeSet themes) { themes_ = std::move(themes); }

    void Awake() override;
    void OnDestroy() override;

    const ColorTheme& GetNextTheme();
    [[nodiscard]] const std::vector<ColorTheme>& ThemeList() const { return gameThemeList; }

private:
    ThemeSet themes_;
    std::vector<ColorTheme> gameThemeList;
    int gameThemeIndex = -1;
};

}  // namespace game
