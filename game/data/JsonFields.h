#pragma once
// Strict readers for content files: every field checked for type and range,
// unknown fields refused, and errors that say where in the file they are.
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"

namespace game::json_fields {

using Json = nlohmann::json;

// element: where in the file, e.g. lanes[2].nextPath[0]
struct FieldError : std::runtime_error {
    FieldError(std::string element_, const std::string& what) : std::runtime_error(what), element(std::move(element_)) {}
    std::string element;
};

[[nodiscard]] std::string Join(std::string_view where, std::string_view key);
[[nodiscard]] std::string Index(std::string_view where, std::size_t i);

// An object holding only the listed keys.
void RequireObject(const Json& j, const std::string& where, std::initializer_list<std::string_view> allowed);
const Json& RequireArray(const Json& object, std::string_view key, const std::string& where, bool required = true);

[[nodiscard]] std::string String(const Json& object, std::string_view key, const std::string& where,
                                 const std::string* fallback = nullptr);
// An id: letters, digits, '-' and '_', 1..64 characters.
[[nodiscard]] std::string Id(const Json& object, std::string_view key, const std::string& where);
[[nodiscard]] bool Bool(const Json& object, std::string_view key, const std::string& where, bool fallback);
[[nodiscard]] float Float(const Json& object, std::string_view key, const std::string& where, float fallback,
                          float min, float max, bool required = false);
[[nodiscard]] int Int(const Json& object, std::string_view key, const std::string& where, int fallback, int min,
                      int max, bool required = false);
[[nodiscard]] engine::Vec2 Vec2(const Json& object, std::string_view key, const std::string& where,
                                bool required = true, engine::Vec2 fallback = {});
[[nodiscard]] engine::Color Colour(const Json& object, std::string_view key, const std::string& where,
                                   bool required = true, engine::Color fallback = {});

// Line and column of a byte offset, for parse errors.
[[nodiscard]] std::string LineColumn(std::string_view text, std::size_t offset);

// A content file's text parsed and read into a record by read (which throws
// FieldError); on failure, none and an error naming the source and the element.
// A content file's text as JSON; none and an error naming the source and the
// place (or the number too large for a double) when it is not valid JSON.
[[nodiscard]] std::optional<Json> ParseText(std::string_view text, const std::string& source, std::string& error);

template <typename Record, typename Reader>
std::optional<Record> ParseRecord(std::string_view text, const std::string& source, Reader read, std::string& error) {
    const std::optional<Json> parsed = ParseText(text, source, error);
    if (!parsed) return std::nullopt;
    const Json& root = *parsed;
    try {
        Record record = read(root);
        record.source = source;
        return record;
    } catch (const FieldError& e) {
        error = source + ": " + e.element + ": " + e.what();
    } catch (const Json::exception& e) {
        error = source + ": " + e.what();
    }
    return std::nullopt;
}

// The largest content file read (the biggest shipped one is well under 1 MiB).
inline constexpr std::size_t MaxContentFileBytes = std::size_t{16} << 20;

// The whole file as text; false (and error naming the file) when it cannot be
// read, is not a regular file or is larger than MaxContentFileBytes.
bool ReadTextFile(const std::filesystem::path& file, std::string& text, std::string& error);

}  // namespace game::json_fields
