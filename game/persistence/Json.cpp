/*
 * Reads a whole stream into a JSON tree, and raises unreadable text and mistyped members alike as
 * JsonError.
 */
#include "game/persistence/Json.h"

#include <iterator>

#include "engine/core/JsonParse.h"

namespace game {

nlohmann::json Json::Parse(std::istream& in) {
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::string error;
    std::optional<nlohmann::json> doc = engine::JsonParse::Parse(text, error);
    if (!doc) throw JsonError("The JSON document could not be read: " + error);
    // Without the move, returning *doc would copy the whole tree out of the optional.
    return std::move(*doc);
}

void Json::WrongType(const char* name, const char* expected) {
    throw JsonError(std::string("JSON member ") + name + " is not " + expected);
}

}  // namespace game
