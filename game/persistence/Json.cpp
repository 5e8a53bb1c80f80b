/*
 * Holds the parts of Json that need no template: parsing, which turns the library's exceptions
 * into JsonError, and the type-mismatch error.
 */
#include "game/persistence/Json.h"

namespace game {

nlohmann::json Json::Parse(std::istream& in) {
    try {
        return nlohmann::json::parse(in);
    } catch (const nlohmann::json::exception& e) {
        throw JsonError(std::string("The JSON document could not be read: ") + e.what());
    }
}

void Json::WrongType(const char* name, const char* expected) {
    throw JsonError(std::string("JSON member ") + name + " is not " + expected);
}

}  // namespace game
