/*
 * Builds the theme cycle once in Awake and then steps through it by index. Awake must have run
 * before GetNextTheme, which indexes the list unchecked; the main theme is always inserted, so the
 * list then has at least one entry.
 */
#include "game/race/scene/ThemeManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Paths.h"
#include "game/core/Dev.h"
#include "game/core/Tools.h"

namespace game {

void ThemeManager::Awake() {
    if (!ClaimOrDestroy(*this)) return;
    engine::GameObject::DontDestroyOnLoad(gameObject());
    // Themes handed over through SetThemes before Awake keep the file from being read.
    if (themes_.gameThemes.empty() && themes_.mainTheme.titlename.empty()) {
        try {
            themes_ = LoadThemes(engine::Paths::ContentDir() / "themes" / "themes.json");
        } catch (const std::exception& e) {
            Dev::LogError(std::string("Themes: ") + e.what());
            themes_.mainTheme = {"Default", engine::Color::Hex(0x5FB86B), engine::Color::Hex(0x2F6B3A),
                                 engine::Color::Hex(0xFFD166)};
        }
    }
    gameThemeList = Tools::Randomize(themes_.gameThemes);
    gameThemeList.insert(gameThemeList.begin(), themes_.mainTheme);
}

void ThemeManager::OnDestroy() {
    Release(*this);
}

const ColorTheme& ThemeManager::GetNextTheme() {
    const int next = gameThemeIndex + 1;
    // The index starts at -1, so the first call deals entry 0, the main theme; with three entries
    // the calls give 0, 1, 2, 0.
    gameThemeIndex = next < static_cast<int>(gameThemeList.size()) ? next : 0;
    return gameThemeList[static_cast<std::size_t>(gameThemeIndex)];
}

}  // namespace game
