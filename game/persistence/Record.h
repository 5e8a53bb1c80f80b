#pragma once
// How a record describes itself to the serializer: its element name and its
// fields, once, in declaration order:
//
//   struct Track {
//       static constexpr std::string_view RecordName = "Track";
//       std::optional<std::string> Id;
//       std::int32_t Score = 0;
//       static constexpr auto Fields() {
//           return std::make_tuple(Field("Id", &Track::Id), Field("Score", &Track::Score));
//       }
//   };
//
// Field types: std::int32_t, std::int64_t, bool, std::string, DateTime, Bytes (as Base64),
// std::vector<std::string>, std::vector<R> of records R, a nested record R,
// and std::optional of any of these. An absent optional integer, flag or date
// is written as nil; an absent optional string, list or record is omitted.
#include <concepts>
#include <optional>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

namespace game {

template <typename R, typename M>
struct FieldDef {
    const char* Name;
    M R::*Member;
};

template <typename R, typename M>
constexpr FieldDef<R, M> Field(const char* name, M R::*member) {
    return {name, member};
}

template <typename T>
struct IsOptional : std::false_type {};
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <typename T>
struct IsVector : std::false_type {};
template <typename T>
struct IsVector<std::vector<T>> : std::true_type {};

template <typename T>
concept Record = requires {
    { T::RecordName } -> std::convertible_to<std::string_view>;
    T::Fields();
};

}  // namespace game
