/*
 * Walks the field list a record type publishes through Fields() and picks the conversion for each
 * field's type at compile time. WriteFields hands each field to WriteValue, which calls
 * WriteFields again for nested records and list items; ReadFields and ReadValue mirror this path.
 * The branches of WriteValue and ReadValue must cover the same types and agree on element names,
 * or a written document will not read back.
 */
#pragma once
// The mapping between records and XML elements, generic over any Record.
// Serializer is the public face; this header holds the templates it needs.
#include <pugixml.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "game/persistence/Crypto.h"
#include "game/persistence/DateTime.h"
#include "game/persistence/Record.h"

namespace game::xml {

// Primitive writers and readers (XmlMapping.cpp). Readers throw XmlError
// naming the element when its text does not fit.
void WriteText(pugi::xml_node parent, const char* name, std::string_view text);
void WriteNil(pugi::xml_node parent, const char* name);
bool IsNil(pugi::xml_node element);
std::int32_t ReadInt32(pugi::xml_node element);
std::int64_t ReadInt64(pugi::xml_node element);
bool ReadBool(pugi::xml_node element);
DateTime ReadDateTime(pugi::xml_node element);
Bytes ReadBytes(pugi::xml_node element);  // Base64 text
std::string ReadString(pugi::xml_node element);
pugi::xml_node FindChild(pugi::xml_node parent, const char* name);

// Absent values of these kinds are written as nil elements; others are omitted.
template <typename T>
constexpr bool NilWhenAbsent =
    std::is_same_v<T, std::int32_t> || std::is_same_v<T, std::int64_t> || std::is_same_v<T, bool> ||
    std::is_same_v<T, DateTime>;

// Declared ahead because WriteValue and WriteFields call each other, as do ReadValue and
// ReadFields.
template <Record R>
void WriteFields(pugi::xml_node element, const R& record);
template <Record R>
void ReadFields(pugi::xml_node element, R& record);

// An optional is unwrapped first and its content written by the same function. An optional int32
// holding 5 becomes an element with the text 5, an empty one becomes a nil element, and an empty
// optional string writes nothing at all.
template <typename T>
void WriteValue(pugi::xml_node parent, const char* name, const T& value) {
    if constexpr (IsOptional<T>::value) {
        using Inner = typename T::value_type;
        if (value) {
            WriteValue(parent, name, *value);
        } else if constexpr (NilWhenAbsent<Inner>) {
            WriteNil(parent, name);
        }
    } else if constexpr (std::is_same_v<T, bool>) {
        WriteText(parent, name, value ? "true" : "false");
    } else if constexpr (std::is_same_v<T, std::int32_t> || std::is_same_v<T, std::int64_t>) {
        WriteText(parent, name, std::to_string(value));
    } else if constexpr (std::is_same_v<T, std::string>) {
        WriteText(parent, name, value);
    } else if constexpr (std::is_same_v<T, DateTime>) {
        WriteText(parent, name, value.ToXml());
    } else if constexpr (std::is_same_v<T, Bytes>) {
        WriteText(parent, name, Crypto::ToBase64(value));
    } else if constexpr (IsVector<T>::value) {
        using Item = typename T::value_type;
        // Created even for an empty vector, so that an empty list reads back as an empty list and
        // not as a missing field.
        pugi::xml_node list = parent.append_child(name);
        for (const Item& item : value) {
            if constexpr (std::is_same_v<Item, std::string>) {
                // ReadValue looks for items under this same element name; change both together.
                WriteText(list, "string", item);
            } else {
                static_assert(Record<Item>, "list items are strings or records");
                WriteFields(list.append_child(std::string(Item::RecordName).c_str()), item);
            }
        }
    } else {
        // A field type without a branch above stops the build here instead of being dropped from
        // the document.
        static_assert(Record<T>, "unsupported field type");
        WriteFields(parent.append_child(name), value);
    }
}

template <typename T>
void ReadValue(pugi::xml_node element, T& value) {
    if constexpr (IsOptional<T>::value) {
        using Inner = typename T::value_type;
        // Only optional fields look at the nil mark. A nil element without text throws when the
        // field is a plain int32, because the empty text is not a number.
        if (IsNil(element)) {
            value.reset();
        } else {
            // Read into a fresh value first, so a reader that throws leaves the old one untouched.
            // An empty element that is not nil is still parsed: a string becomes present and
            // empty, an integer throws.
            Inner inner{};
            ReadValue(element, inner);
            value = std::move(inner);
        }
    } else if constexpr (std::is_same_v<T, bool>) {
        value = ReadBool(element);
    } else if constexpr (std::is_same_v<T, std::int32_t>) {
        value = ReadInt32(element);
    } else if constexpr (std::is_same_v<T, std::int64_t>) {
        value = ReadInt64(element);
    } else if constexpr (std::is_same_v<T, std::string>) {
        value = ReadString(element);
    } else if constexpr (std::is_same_v<T, DateTime>) {
        value = ReadDateTime(element);
    } else if constexpr (std::is_same_v<T, Bytes>) {
        value = ReadBytes(element);
    } else if constexpr (IsVector<T>::value) {
        using Item = typename T::value_type;
        // The list replaces what the field held; it is not appended to it.
        value.clear();
        if constexpr (std::is_same_v<Item, std::string>) {
            for (pugi::xml_node child : element.children("string")) value.push_back(ReadString(child));
        } else {
            static_assert(Record<Item>, "list items are strings or records");
            const std::string itemName(Item::RecordName);
            // Children with other names are skipped, and the items keep their document order.
            for (pugi::xml_node child : element.children(itemName.c_str())) {
                // A new item each time, so a field missing from one element cannot take over the
                // value of the item before.
                Item item{};
                ReadFields(child, item);
                value.push_back(std::move(item));
            }
        }
    } else {
        static_assert(Record<T>, "unsupported field type");
        // Reset first, because ReadFields leaves a field alone when its element is missing, and
        // old contents would otherwise show through.
        value = T{};
        ReadFields(element, value);
    }
}

// std::apply unpacks the Fields() tuple and the comma fold runs from left to right, so the
// elements come out in the order Fields() lists them. Reordering that list changes the document
// but not how it is read, since reading goes by name.
template <Record R>
void WriteFields(pugi::xml_node element, const R& record) {
    std::apply([&](const auto&... field) { (WriteValue(element, field.Name, record.*(field.Member)), ...); },
               R::Fields());
}

// Elements are matched by name; a missing element leaves the field as it is
// (callers start from a freshly constructed record); unknown elements are ignored.
template <Record R>
void ReadFields(pugi::xml_node element, R& record) {
    std::apply(
        [&](const auto&... field) {
            (
                [&] {
                    // The if is a statement and a fold takes only expressions, hence the lambda
                    // called on the spot for each field. When an element occurs twice, the first
                    // one is read.
                    if (pugi::xml_node child = FindChild(element, field.Name)) ReadValue(child, record.*(field.Member));
                }(),
                ...);
        },
        R::Fields());
}

}  // namespace game::xml
