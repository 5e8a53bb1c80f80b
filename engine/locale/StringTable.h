#pragma once
// The texts of one language: a flat JSON object of key -> text, read from
// content/strings/<language>.json.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

class StringTable {
public:
    // A string table is a few hundred KiB at most.
    static constexpr std::size_t MaxFileBytes = std::size_t{4} << 20;
    // Null (and a logged error) when the file cannot be read or is not a JSON
    // object; entries whose value is not a string are skipped with a warning.
    static std::optional<StringTable> Load(const std::filesystem::path& file);
    static std::optional<StringTable> Parse(std::string_view json, std::string_view origin);

    const std::string* Find(std::string_view key) const;
    std::size_t Size() const { return texts_.size(); }
    const std::unordered_map<std::string, std::string>& Entries() const { return texts_; }

private:
    std::unordered_map<std::string, std::string> texts_;
};

}  // namespace engine
