#pragma once
// One colour theme of the race scene: the background, the lap counter's dial
// and needle, and the road colours drawn with them.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace game {

struct ColorTheme {
    std::string titlename;
    engine::Color background;
    engine::Color counterCircle;
    engine::Color counterNeedle;
    engine::Color road = engine::Color::Hex(0x3B4250);
    engine::Color roadLine = engine::Color::Hex(0xF4F1E8);
    engine::Color detail = engine::Color::Hex(0x7CCB84);
};

struct ThemeSet {
    ColorTheme mainTheme;
    std::vector<ColorTheme> gameThemes;
};

// Reads content/themes/themes.json (or another file). Throws std::runtime_error
// naming the file and the element when the file is malformed.
ThemeSet LoadThemes(const std::filesystem::path& file);
// "#RRGGBB" or "#RRGGBBAA"; throws std::invalid_argument otherwise.
engine::Color ParseColor(const std::string& text);

}  // namespace game
