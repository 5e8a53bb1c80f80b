#pragma once
// A moment together with the UTC offset of the local time it was taken in, as
// stored in records: written as an XML Schema dateTime in round-trip form,
// e.g. "2026-03-01T00:00:00+01:00".
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace game {

struct DateTime {
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;  // 100 ns

    std::chrono::sys_time<Ticks> Instant{};  // the moment, in UTC
    int OffsetMinutes = 0;                   // local time = Instant + offset
    bool Utc = false;                        // written with "Z" instead of an offset

    // The current local time, and local midnight of today, with the local offset.
    static DateTime Now();
    static DateTime Today();
    // Local midnight of the local date of `moment`.
    static DateTime MidnightOf(const DateTime& moment);
    // Builds a value from a moment, with the local zone's offset at that moment.
    static DateTime FromSystem(std::chrono::system_clock::time_point moment);

    // The wall-clock date in this value's own offset.
    [[nodiscard]] std::chrono::year_month_day LocalDate() const;

    [[nodiscard]] std::string ToXml() const;
    // nullopt for anything that is not a valid dateTime. Without an offset the
    // text is taken as local time.
    static std::optional<DateTime> FromXml(std::string_view text);

    bool operator==(const DateTime&) const = default;
};

}  // namespace game
