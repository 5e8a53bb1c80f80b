/*
 * Loads the colour themes from a JSON file into a ThemeSet. LoadThemes reads and parses the text,
 * ReadTheme checks one theme object, and ParseColor turns each colour text into a value. The first
 * problem throws, so a caller gets a complete set or none.
 */
#include "game/race/scene/ColorTheme.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "game/data/JsonFields.h"

namespace game {
namespace {

ColorTheme ReadTheme(const nlohmann::json& j, const std::string& where) {
    if (!j.is_object()) throw std::runtime_error(where + ": a theme must be an object");
    ColorTheme t;
    // An absent optional colour leaves the ColorTheme default in place, but one that is present
    // and malformed still throws.
    auto color = [&](const char* key, engine::Color& out, bool required) {
        if (!j.contains(key)) {
            if (required) throw std::runtime_error(where + "." + key + ": missing");
            return;
        }
        if (!j.at(key).is_string()) throw std::runtime_error(where + "." + key + ": must be a colour text");
        try {
            out = ParseColor(j.at(key).get<std::string>());
        } catch (const std::invalid_argument& e) {
            // Rethrown with its place in the file, so a bad colour reads like "gameThemes[2].road:
            // '#12' is not #RRGGBB[AA]".
            throw std::runtime_error(where + "." + key + ": " + e.what());
        }
    };
    if (!j.contains("titlename") || !j.at("titlename").is_string()) throw std::runtime_error(where + ".titlename: missing");
    t.titlename = j.at("titlename").get<std::string>();
    color("background", t.background, true);
    color("counterCircle", t.counterCircle, true);
    color("counterNeedle", t.counterNeedle, true);
    color("road", t.road, false);
    color("roadLine", t.roadLine, false);
    color("detail", t.detail, false);
    return t;
}

}  // namespace

// Takes exactly six or eight hex digits after the '#', in either case, and throws
// std::invalid_argument otherwise.
engine::Color ParseColor(const std::string& text) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') throw std::invalid_argument("'" + text + "' is not #RRGGBB[AA]");
    unsigned value = 0;
    for (std::size_t i = 1; i < text.size(); ++i) {
        const char c = text[i];
        unsigned digit = 0;
        if (c >= '0' && c <= '9') {
            digit = static_cast<unsigned>(c - '0');
        } else if (c >= 'a' && c <= 'f') {
            digit = static_cast<unsigned>(c - 'a' + 10);
        } else if (c >= 'A' && c <= 'F') {
            digit = static_cast<unsigned>(c - 'A' + 10);
        } else {
            throw std::invalid_argument("'" + text + "' is not #RRGGBB[AA]");
        }
        // Eight digits fill 32 bits exactly, so the length check above also keeps this from
        // overflowing.
        value = value * 16 + digit;
    }
    if (text.size() == 7) return engine::Color::Hex(value);
    // The last two digits are alpha: "#FF800080" splits into colour 0xFF8000 and alpha 0x80, which
    // is 128.
    return engine::Color::Hex(value >> 8, static_cast<std::uint8_t>(value & 0xFF));
}

ThemeSet LoadThemes(const std::filesystem::path& file) {
    std::string text;
    std::string error;
    if (!game::json_fields::ReadTextFile(file, text, error)) throw std::runtime_error(error);
    std::optional<nlohmann::json> parsed = game::json_fields::ParseText(text, file.string(), error);
    if (!parsed) throw std::runtime_error(error);
    const nlohmann::json j = std::move(*parsed);
    const std::string name = file.filename().string();
    if (!j.is_object() || !j.contains("mainTheme")) throw std::runtime_error(name + ": mainTheme missing");
    ThemeSet set;
    set.mainTheme = ReadTheme(j.at("mainTheme"), name + ": mainTheme");
    // The list must be present, but an empty array passes and gives a set with only the main
    // theme.
    if (!j.contains("gameThemes") || !j.at("gameThemes").is_array()) throw std::runtime_error(name + ": gameThemes missing");
    for (std::size_t i = 0; i < j.at("gameThemes").size(); ++i) {
        set.gameThemes.push_back(ReadTheme(j.at("gameThemes")[i], name + ": gameThemes[" + std::to_string(i) + "]"));
    }
    return set;
}

}  // namespace game
