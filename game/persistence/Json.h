/*
 * Both Deserialize overloads end in the stream one, which parses the whole document, makes a fresh
 * record and passes it to ReadFields. That walks the record's Fields() and calls ReadValue for
 * each member present. ReadValue picks its branch at compile time from the field's type, and
 * recurses for optionals, list items and nested records. The first mismatch throws, so the caller
 * never gets a half-filled record.
 */
#pragma once
// Reads one JSON document into a record described by Record.h: object
// members are matched to fields by name, unknown members are ignored and
// missing ones keep their fresh values. A JSON null document reads as
// nullopt; a document that is not an object is an InvalidCastError; parse
// errors and members of the wrong type are XmlError's sibling, JsonError.
#include <cstdint>
#include <istream>
#include <limits>
#include <sstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "game/persistence/PersistenceError.h"
#include "game/persistence/Record.h"

namespace game {

class JsonError : public PersistenceError {
public:
    using PersistenceError::PersistenceError;
};

class Json {
public:
    template <Record T>
    static std::optional<T> Deserialize(std::istream& in);
    template <Record T>
    static std::optional<T> Deserialize(const std::string& text);

private:
    static nlohmann::json Parse(std::istream& in);
    [[noreturn]] static void WrongType(const char* name, const char* expected);

    template <typename T>
    static void ReadValue(const nlohmann::json& value, const char* name, T& out);
    template <Record R>
    static void ReadFields(const nlohmann::json& object, R& record);
};

template <typename T>
void Json::ReadValue(const nlohmann::json& value, const char* name, T& out) {
    if constexpr (IsOptional<T>::value) {
        // Null is accepted only here; for a plain integer, flag, text or list it fails the type
        // check below.
        if (value.is_null()) {
            out.reset();
        } else {
            typename T::value_type inner{};
            ReadValue(value, name, inner);
            out = std::move(inner);
        }
    } else if constexpr (std::is_same_v<T, bool>) {
        // bool is tested before the integer branch because it is an integral type too; a 0 or 1 in
        // the document is not taken as a flag.
        if (!value.is_boolean()) WrongType(name, "a boolean");
        out = value.get<bool>();
    } else if constexpr (std::is_integral_v<T>) {
        if (!value.is_number_integer()) WrongType(name, "an integer");
        // The parser stores non-negative integers as unsigned, so each kind is checked in its own
        // type before narrowing. For an int32 field 3000000000 is refused instead of wrapping.
        if (value.is_number_unsigned()) {
            const auto v = value.get<std::uint64_t>();
            if (v > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) WrongType(name, "in range");
            out = static_cast<T>(v);
        } else {
            const auto v = value.get<std::int64_t>();
            if (v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max()) WrongType(name, "in range");
            out = static_cast<T>(v);
        }
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!value.is_string()) WrongType(name, "a string");
        out = value.get<std::string>();
    } else if constexpr (IsVector<T>::value) {
        if (!value.is_array()) WrongType(name, "an array");
        out.clear();
        for (const auto& item : value) {
            typename T::value_type v{};
            ReadValue(item, name, v);
            out.push_back(std::move(v));
        }
    } else {
        // A type with no branch above must be a record, or the build stops here; DateTime, for
        // one, is not.
        static_assert(Record<T>, "unsupported field type");
        if (!value.is_object()) WrongType(name, "an object");
        out = T{};
        ReadFields(value, out);
    }
}

template <Record R>
void Json::ReadFields(const nlohmann::json& object, R& record) {
    std::apply(
        [&](const auto&... field) {
            (
                [&] {
                    // The lambda gives each field its own iterator, and the comma fold runs them
                    // in the order of Fields().
                    const auto it = object.find(field.Name);
                    if (it != object.end()) ReadValue(*it, field.Name, record.*(field.Member));
                }(),
                ...);
        },
        R::Fields());
}

template <Record T>
std::optional<T> Json::Deserialize(std::istream& in) {
    const nlohmann::json doc = Parse(in);
    if (doc.is_null()) return std::nullopt;
    if (!doc.is_object()) throw InvalidCastError("The JSON document is not an object");
    T record{};
    ReadFields(doc, record);
    return record;
}

template <Record T>
std::optional<T> Json::Deserialize(const std::string& text) {
    std::istringstream in(text);
    return Deserialize<T>(in);
}

}  // namespace game
