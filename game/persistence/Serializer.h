#pragma once
// Records to XML documents and back, optionally through the game's AES
// container (Crypto). The document: an XML declaration, then a root element
// named after the record with the xsi and xsd namespace declarations, one
// child element per field in order, two spaces of indentation per level.
//
// Readers accept text with or without a UTF-8 byte-order mark, ignore unknown
// elements and leave missing fields at their fresh values. A root element of
// another name is an InvalidCastError; a nil root (xsi:nil="true") reads as
// nullopt. All errors are thrown (PersistenceError and its kinds).
#include <cstdint>
#include <istream>
#include <iterator>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "game/persistence/Crypto.h"
#include "game/persistence/XmlMapping.h"

namespace game {

class Serializer {
public:
    template <Record T>
    static std::string ToXml(const T& data);
    template <Record T>
    static std::optional<T> FromXml(std::span<const std::uint8_t> text);

    template <Record T>
    static void Serialize(std::ostream& out, const T& data, bool encrypt = false);
    template <Record T>
    static Bytes Serialize(const T& data, bool encrypt);

    template <Record T>
    static std::optional<T> Deserialize(std::istream& in, bool decrypt = false);
    template <Record T>
    static std::optional<T> Deserialize(std::span<const std::uint8_t> bytes, bool decrypt);

private:
    static pugi::xml_node BeginDocument(pugi::xml_document& doc, std::string_view rootName);
    static std::string Write(const pugi::xml_document& doc);
    // Parses the text and checks the root; an empty node for a nil root.
    static pugi::xml_node ParseRoot(pugi::xml_document& doc, std::span<const std::uint8_t> text,
                                    std::string_view rootName);
    static Bytes ReadAll(std::istream& in);
    static void WriteAll(std::ostream& out, std::span<const std::uint8_t> bytes);
};

template <Record T>
std::string Serializer::ToXml(const T& data) {
    pugi::xml_document doc;
    xml::WriteFields(BeginDocument(doc, T::RecordName), data);
    return Write(doc);
}

template <Record T>
std::optional<T> Serializer::FromXml(std::span<const std::uint8_t> text) {
    pugi::xml_document doc;
    pugi::xml_node root = ParseRoot(doc, text, T::RecordName);
    if (!root) return std::nullopt;
    T record{};
    xml::ReadFields(root, record);
    return record;
}

template <Record T>
Bytes Serializer::Serialize(const T& data, bool encrypt) {
    const std::string text = ToXml(data);
    const auto* begin = reinterpret_cast<const std::uint8_t*>(text.data());
    std::span<const std::uint8_t> plain(begin, text.size());
    return encrypt ? Crypto::Encrypt(plain) : Bytes(plain.begin(), plain.end());
}

template <Record T>
void Serializer::Serialize(std::ostream& out, const T& data, bool encrypt) {
    WriteAll(out, Serialize(data, encrypt));
}

template <Record T>
std::optional<T> Serializer::Deserialize(std::span<const std::uint8_t> bytes, bool decrypt) {
    if (!decrypt) return FromXml<T>(bytes);
    const Bytes plain = Crypto::Decrypt(bytes);
    return FromXml<T>(plain);
}

template <Record T>
std::optional<T> Serializer::Deserialize(std::istream& in, bool decrypt) {
    const Bytes bytes = ReadAll(in);
    return Deserialize<T>(std::span<const std::uint8_t>(bytes), decrypt);
}

}  // namespace game
