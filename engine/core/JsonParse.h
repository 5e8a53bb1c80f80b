#pragma once
// The one JSON parse of the game and its tools. A document nested deeper than
// a few hundred levels is invalid: no honest file or answer comes close, and
// copying or walking such a value recursively would run out of stack.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class JsonParse {
public:
    static constexpr int MaxDepth = 256;

    // The document, or nullopt with error set (a parse error or too deep).
    // errorByte, when given, receives the offset of a syntax error.
    static std::optional<nlohmann::json> Parse(std::string_view text, std::string& error,
                                               std::optional<std::size_t>* errorByte = nullptr,
                                               int maxDepth = MaxDepth);
    // The deepest nesting of arrays and objects in text (strings skipped).
    // Stops counting once past limit, so a hostile text costs one pass.
    static int Depth(std::string_view text, int limit = MaxDepth);
};

}  // namespace engine
