/*
 * Turns a JSON file into a map from key to text: Load reads the file within a size limit and hands
 * its bytes to Parse, which fills the map that Find searches. An unreadable file or a wrong
 * document gives no table at all, while a wrong entry costs only itself.
 */
#include "engine/locale/StringTable.h"

#include "engine/core/JsonParse.h"
#include "engine/core/Log.h"
#include "engine/core/SafeFile.h"

namespace engine {

std::optional<StringTable> StringTable::Load(const std::filesystem::path& file) {
    // Content: a link is fine, anything but a regular file of sane size is not.
    const FileRead read = SafeFile::Read(file, MaxFileBytes, Links::Follow);
    if (!read.Ok()) {
        Log::Error("Localization: " + read.Error);
        return std::nullopt;
    }
    return Parse(read.Bytes, file.string());
}

std::optional<StringTable> StringTable::Parse(std::string_view json, std::string_view origin) {
    std::string error;
    const auto doc = JsonParse::Parse(json, error);
    if (!doc || !doc->is_object()) {
        Log::Error("Localization: " + std::string(origin) + " is not a JSON object of texts");
        return std::nullopt;
    }
    StringTable table;
    for (const auto& [key, value] : doc->items()) {
        if (!value.is_string()) {
            Log::Warning("Localization: " + std::string(origin) + ": \"" + key + "\" is not a text, skipped");
            continue;
        }
        table.texts_.emplace(key, value.get<std::string>());
    }
    return table;
}

// The pointer leads into this table and must not outlive it. Null means the key is absent; an
// empty text still gives a pointer.
const std::string* StringTable::Find(std::string_view key) const {
    const auto it = texts_.find(std::string(key));
    return it != texts_.end() ? &it->second : nullptr;
}

}  // namespace engine
