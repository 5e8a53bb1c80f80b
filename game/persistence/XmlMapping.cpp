/*
 * Converts single values to XML text and back for the templates in XmlMapping.h. Writers append a
 * child to the given parent, while readers take the value's own element. Text that does not parse
 * ends in Bad, which throws; ReadString alone takes any text as it is.
 */
#include "game/persistence/XmlMapping.h"

#include <charconv>
#include <cstring>

#include "game/persistence/PersistenceError.h"

namespace game::xml {
namespace {

// The result points into the given text and must not outlive it.
std::string_view Trimmed(const char* text) {
    std::string_view v(text);
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!v.empty() && isSpace(v.front())) v.remove_prefix(1);
    while (!v.empty() && isSpace(v.back())) v.remove_suffix(1);
    return v;
}

// Must stay noreturn: the readers call it as their last statement, with no value to return after
// it. The message quotes at most 40 characters of the text.
[[noreturn]] void Bad(pugi::xml_node element, const char* what) {
    throw XmlError(std::string("Element ") + element.name() + " is not " + what + ": '" +
                   std::string(element.text().get()).substr(0, 40) + "'");
}

template <typename T>
T ReadInteger(pugi::xml_node element, const char* what) {
    const std::string_view text = Trimmed(element.text().get());
    std::string_view digits = text;
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);  // XML Schema allows a plus sign
    T value{};
    // from_chars stops at the first character it cannot use without reporting an error, so "12x"
    // is caught only by comparing ptr with the end. A number out of range, such as 2147483648 for
    // 32 bits, is reported through ec.
    const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (digits.empty() || ec != std::errc() || ptr != digits.data() + digits.size()) Bad(element, what);
    return value;
}

}  // namespace

void WriteText(pugi::xml_node parent, const char* name, std::string_view text) {
    pugi::xml_node child = parent.append_child(name);
    // An empty string is an empty element, as <Id />.
    if (!text.empty()) child.append_child(pugi::node_pcdata).set_value(text.data(), text.size());
}

void WriteNil(pugi::xml_node parent, const char* name) {
    parent.append_child(name).append_attribute("xsi:nil").set_value("true");
}

bool IsNil(pugi::xml_node element) {
    // Matches the part after the colon, so any namespace prefix works, but an unprefixed nil
    // attribute does not count. The first match decides.
    for (pugi::xml_attribute attribute : element.attributes()) {
        const char* name = attribute.name();
        const char* colon = std::strchr(name, ':');
        if (colon != nullptr && std::strcmp(colon + 1, "nil") == 0) {
            const std::string_view value = Trimmed(attribute.value());
            return value == "true" || value == "1";
        }
    }
    return false;
}

std::int32_t ReadInt32(pugi::xml_node element) { return ReadInteger<std::int32_t>(element, "a 32-bit integer"); }

std::int64_t ReadInt64(pugi::xml_node element) { return ReadInteger<std::int64_t>(element, "a 64-bit integer"); }

bool ReadBool(pugi::xml_node element) {
    const std::string_view text = Trimmed(element.text().get());
    if (text == "true" || text == "1") return true;
    if (text == "false" || text == "0") return false;
    Bad(element, "a boolean");
}

DateTime ReadDateTime(pugi::xml_node element) {
    if (auto value = DateTime::FromXml(element.text().get())) return *value;
    Bad(element, "a dateTime");
}

Bytes ReadBytes(pugi::xml_node element) {
    try {
        // A decoding failure is rethrown as an XmlError, so callers learn which element was bad.
        return Crypto::FromBase64(element.text().get());
    } catch (const CryptoError&) {
        Bad(element, "Base64 data");
    }
}

// Not trimmed, because spaces can be part of the value. An empty element gives an empty string.
std::string ReadString(pugi::xml_node element) { return element.text().get(); }

// The first child of that name, or a null node that tests false when there is none.
pugi::xml_node FindChild(pugi::xml_node parent, const char* name) { return parent.child(name); }

}  // namespace game::xml
