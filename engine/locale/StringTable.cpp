/*
 * Turns a JSON file into a hash map from key to text. Load reads the whole file and hands it to
 * Parse, which can also be used on text already in memory; the origin appears only in log
 * messages.
 */
#include "engine/locale/StringTable.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"

namespace engine {

std::optional<StringTable> StringTable::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Error("Localization: cannot read " + file.string());
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), file.string());
}

std::optional<StringTable> StringTable::Parse(std::string_view json, std::string_view origin) {
    // The last argument turns exceptions off: malformed JSON comes back as a discarded value,
    // tested below.
    const auto doc = nlohmann::json::parse(json, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        Log::Error("Localization: " + std::string(origin) + " is not a JSON object of texts");
        return std::nullopt;
    }
    StringTable table;
    for (const auto& [key, value] : doc.items()) {
        if (!value.is_string()) {
            Log::Warning("Localization: " + std::string(origin) + ": \"" + key + "\" is not a text, skipped");
            continue;
        }
        table.texts_.emplace(key, value.get<std::string>());
    }
    return table;
}

// Keys match exactly, including case. The pointer leads into the table and must not outlive it.
const std::string* StringTable::Find(std::string_view key) const {
    const auto it = texts_.find(std::string(key));
    return it != texts_.end() ? &it->second : nullptr;
}

}  // namespace engine
