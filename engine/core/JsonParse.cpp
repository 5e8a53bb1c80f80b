/*
 * Turns text into a JSON value, or into an error message fit to show. Parse first runs Depth, a
 * flat scan with no recursion, and only text within the limit reaches the library parser, whose
 * exceptions become error strings here.
 */
#include "engine/core/JsonParse.h"

namespace engine {
namespace {

// "[json.exception.parse_error.101] parse error at ..." without the bracketed tag.
std::string WithoutTag(std::string what) {
    if (what.starts_with('[')) {
        if (const auto close = what.find("] "); close != std::string::npos) what.erase(0, close + 2);
    }
    return what;
}

}  // namespace

// Counts open brackets without checking that they match: [{"a":"]"}] gives 2, because the bracket
// inside the string is skipped. Past the limit it returns at once, so a result above limit means
// "too deep", not the true depth.
int JsonParse::Depth(std::string_view text, int limit) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                // The next character is taken literally, so an escaped quote does not end the
                // string.
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        switch (c) {
            case '"': inString = true; break;
            case '[':
            case '{':
                if (++depth > deepest) {
                    deepest = depth;
                    if (deepest > limit) return deepest;
                }
                break;
            case ']':
            case '}':
                if (depth > 0) --depth;
                break;
            default: break;
        }
    }
    return deepest;
}

std::optional<nlohmann::json> JsonParse::Parse(std::string_view text, std::string& error,
                                               std::optional<std::size_t>* errorByte, int maxDepth) {
    // Checked before parsing: the parsed value itself must never be deeper.
    if (Depth(text, maxDepth) > maxDepth) {
        error = "nested deeper than " + std::to_string(maxDepth) + " levels";
        return std::nullopt;
    }
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // The library counts bytes from 1, so byte 5 becomes offset 4, and 0 stays 0. The other
        // failures leave errorByte untouched.
        if (errorByte != nullptr) *errorByte = e.byte > 0 ? e.byte - 1 : 0;
        error = WithoutTag(e.what());
    } catch (const nlohmann::json::exception& e) {
        // A number beyond a double ("1e400") is refused while parsing, without a place.
        error = WithoutTag(e.what());
    }
    return std::nullopt;
}

}  // namespace engine
