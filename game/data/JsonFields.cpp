/*
 * Turns parsed JSON into checked values for content loaders. Text goes through ReadTextFile and
 * ParseText, which report failure through their error argument; the field readers then take one
 * key at a time and throw FieldError with the dotted place of the bad value. A missing key gives
 * the fallback or an error, while a key with the wrong type or an out-of-range value throws
 * whether or not it was required. No state is kept between calls beyond one shared empty array.
 */
#include "game/data/JsonFields.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/JsonParse.h"
#include "engine/core/SafeFile.h"

namespace game::json_fields {

// An empty where means the top level, so the key stands alone without a leading dot. With Index
// this builds nested places: Join(Index("cars", 2), "price") gives "cars[2].price".
std::string Join(std::string_view where, std::string_view key) {
    return where.empty() ? std::string(key) : std::string(where) + "." + std::string(key);
}

std::string Index(std::string_view where, std::size_t i) {
    return std::string(where) + "[" + std::to_string(i) + "]";
}

static std::string Describe(const std::string& where) { return where.empty() ? "top level" : where; }

// Stops at the first key outside the allowed list, so a misspelt optional field is an error and
// not a silent fallback. Absent keys pass here; the field readers deal with those.
void RequireObject(const Json& j, const std::string& where, std::initializer_list<std::string_view> allowed) {
    if (!j.is_object()) throw FieldError(Describe(where), "expected an object");
    for (const auto& item : j.items()) {
        if (std::find(allowed.begin(), allowed.end(), item.key()) == allowed.end()) {
            throw FieldError(Join(where, item.key()), "unknown field");
        }
    }
}

// Null means the key is absent. A key present with a JSON null is found, so it fails the reader's
// type check and does not take the fallback. The pointer refers into object and is valid only
// while that lives unchanged.
static const Json* Find(const Json& object, std::string_view key) {
    const auto it = object.find(std::string(key));
    return it == object.end() ? nullptr : &*it;
}

const Json& RequireArray(const Json& object, std::string_view key, const std::string& where, bool required) {
    // Static because a reference to it is returned: a local array would be gone before the caller
    // could loop over it.
    static const Json empty = Json::array();
    const Json* value = Find(object, key);
    if (value == nullptr) {
        if (required) throw FieldError(Join(where, key), "missing (an array is required)");
        return empty;
    }
    if (!value->is_array()) throw FieldError(Join(where, key), "expected an array");
    return *value;
}

// A null fallback makes the field required. An empty text in the file counts as present and is
// returned as it is.
std::string String(const Json& object, std::string_view key, const std::string& where, const std::string* fallback) {
    const Json* value = Find(object, key);
    if (value == nullptr) {
        if (fallback == nullptr) throw FieldError(Join(where, key), "missing (a text is required)");
        return *fallback;
    }
    if (!value->is_string()) throw FieldError(Join(where, key), "expected a text");
    return value->get<std::string>();
}

std::string Id(const Json& object, std::string_view key, const std::string& where) {
    std::string id = String(object, key, where);
    // 1 to 64 characters. The ranges are spelled out in ASCII so the result does not depend on the
    // locale, as isalnum would.
    const bool valid = !id.empty() && id.size() <= 64 && std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    });
    if (!valid) throw FieldError(Join(where, key), "\"" + id + "\" is not an id (letters, digits, '-', '_')");
    return id;
}

bool Bool(const Json& object, std::string_view key, const std::string& where, bool fallback) {
    const Json* value = Find(object, key);
    if (value == nullptr) return fallback;
    if (!value->is_boolean()) throw FieldError(Join(where, key), "expected true or false");
    return value->get<bool>();
}

static std::string Range(double min, double max) {
    auto text = [](double v) {
        // to_string writes six decimals: 0.5 becomes "0.500000" and is cut to "0.5". For 10 the
        // cut stops at the dot, leaving "10.", which then loses the dot and keeps its own zero.
        std::string s = std::to_string(v);
        s.erase(s.find_last_not_of('0') + 1);
        if (!s.empty() && s.back() == '.') s.pop_back();
        return s;
    };
    return "between " + text(min) + " and " + text(max);
}

float Float(const Json& object, std::string_view key, const std::string& where, float fallback, float min, float max,
            bool required) {
    const Json* value = Find(object, key);
    if (value == nullptr) {
        if (required) throw FieldError(Join(where, key), "missing (a number is required)");
        return fallback;
    }
    if (!value->is_number()) throw FieldError(Join(where, key), "expected a number");
    const double v = value->get<double>();
    // Both limits are allowed. The check is made on the double, before narrowing, so a number too
    // big for a float is refused and never cast. The fallback is not checked.
    if (!std::isfinite(v) || v < static_cast<double>(min) || v > static_cast<double>(max)) {
        throw FieldError(Join(where, key), "must be " + Range(static_cast<double>(min), static_cast<double>(max)));
    }
    return static_cast<float>(v);
}

int Int(const Json& object, std::string_view key, const std::string& where, int fallback, int min, int max,
        bool required) {
    const Json* value = Find(object, key);
    if (value == nullptr) {
        if (required) throw FieldError(Join(where, key), "missing (a whole number is required)");
        return fallback;
    }
    // A number written with a fraction is refused even when whole, such as 3.0.
    if (!value->is_number_integer()) throw FieldError(Join(where, key), "expected a whole number");
    const long long v = value->get<long long>();
    // Compared in 64 bits before the cast: 4294967297 is refused here, where narrowing first could
    // turn it into 1.
    if (v < min || v > max) throw FieldError(Join(where, key), "must be " + Range(min, max));
    return static_cast<int>(v);
}

std::optional<Json> ParseText(std::string_view text, const std::string& source, std::string& error) {
    std::string why;
    std::optional<std::size_t> byte;
    std::optional<Json> doc = engine::JsonParse::Parse(text, why, &byte);
    if (doc) return doc;
    // With a byte offset the message gives line and column; otherwise it carries the parser's own
    // reason.
    error = byte ? source + ": " + LineColumn(text, *byte) + ": not valid JSON" : source + ": not valid JSON: " + why;
    return std::nullopt;
}

engine::Vec2 Vec2(const Json& object, std::string_view key, const std::string& where, bool required,
                  engine::Vec2 fallback) {
    const Json* value = Find(object, key);
    if (value == nullptr) {
        if (required) throw FieldError(Join(where, key), "missing (an [x, y] pair is required)");
        return fallback;
    }
    // The size is tested before the elements are indexed, so a short array never gets that far.
    if (!value->is_array() || value->size() != 2 || !(*value)[0].is_number() || !(*value)[1].is_number()) {
        throw FieldError(Join(where, key), "expected an [x, y] pair of numbers");
    }
    const double x = (*value)[0].get<double>();
    const double y = (*value)[1].get<double>();
    constexpr double limit = 1.0e4;
    if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > limit || std::fabs(y) > limit) {
        throw FieldError(Join(where, key), "coordinates must be finite and within 10000");
    }
    return {static_cast<float>(x), static_cast<float>(y)};
}

engine::Color Colour(const Json& object, std::string_view key, const std::string& where, bool required,
                     engine::Color fallback) {
    const Json* value = Find(object, key);
    if (value == nullptr) {
        if (required) throw FieldError(Join(where, key), "missing (a colour \"#rrggbb\" is required)");
        return fallback;
    }
    // A value that is not a text becomes an empty one, which fails the shape test below and gets
    // the same message.
    const std::string text = value->is_string() ? value->get<std::string>() : std::string();
    const bool shaped = (text.size() == 7 || text.size() == 9) && text[0] == '#' &&
                        std::all_of(text.begin() + 1, text.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
    if (!shaped) throw FieldError(Join(where, key), "expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
    // Cannot throw: the test above leaves six or eight hex digits, which fit in 32 bits.
    const unsigned long v = std::stoul(text.substr(1), nullptr, 16);
    if (text.size() == 7) return engine::Color::Hex(static_cast<std::uint32_t>(v));
    // The last two digits are split off: "#ff3b3b80" gives 0xff3b3b and 0x80 (128).
    return engine::Color::Hex(static_cast<std::uint32_t>(v >> 8), static_cast<std::uint8_t>(v & 0xff));
}

std::string LineColumn(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    std::size_t line = 1;
    std::size_t column = 1;
    for (std::size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// On failure text is left as it was and only error is set.
bool ReadTextFile(const std::filesystem::path& file, std::string& text, std::string& error) {
    // Content may be a link (the package links shared files); it is still a file.
    engine::FileRead read = engine::SafeFile::Read(file, MaxContentFileBytes, engine::Links::Follow);
    if (!read.Ok()) {
        error = read.Result == engine::FileRead::Status::Missing ? file.string() + ": cannot be read (no such file)"
                                                                 : read.Error;
        return false;
    }
    text = std::move(read.Bytes);
    return true;
}

}  // namespace game::json_fields
