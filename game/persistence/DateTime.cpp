/*
 * Converts between moments, local wall-clock times and dateTime text. Values taken from the clock
 * go through FromSystem, while midnights and text without an offset go through FromLocalWall,
 * where mktime applies the zone rules; these paths get their offset from LocalOffsetMinutes.
 * Instant stays in UTC, and the offset only shifts it when a date or text is wanted. FromXml moves
 * one shared position through the text with ReadDigits and Expect, and a step that does not match
 * ends in nullopt.
 */
#include "game/persistence/DateTime.h"

#include <charconv>
#include <cstdio>
#include <ctime>

namespace game {
namespace {

using namespace std::chrono;

// The offset depends on `t`, since daylight saving changes it during the year. tm_gmtoff is in
// seconds, positive east of UTC: 3600 gives 60, -18000 gives -300.
int LocalOffsetMinutes(std::time_t t) {
    std::tm local{};
    localtime_r(&t, &local);
    return static_cast<int>(local.tm_gmtoff / 60);
}

// The moment at which the local wall clock shows `wall` (seconds since the epoch, as if UTC).
std::time_t FromLocalWall(sys_seconds wall) {
    const auto days = floor<std::chrono::days>(wall);
    const year_month_day ymd{days};
    const hh_mm_ss hms{wall - days};
    std::tm tm{};
    // tm counts years from 1900 and months from 0, so March 2026 becomes 126 and 2.
    tm.tm_year = static_cast<int>(ymd.year()) - 1900;
    tm.tm_mon = static_cast<int>(static_cast<unsigned>(ymd.month())) - 1;
    tm.tm_mday = static_cast<int>(static_cast<unsigned>(ymd.day()));
    tm.tm_hour = static_cast<int>(hms.hours().count());
    tm.tm_min = static_cast<int>(hms.minutes().count());
    tm.tm_sec = static_cast<int>(hms.seconds().count());
    // A negative value makes mktime work out for itself whether daylight saving applies; 0 or 1
    // would assert an answer not known here.
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

// Takes exactly `count` digits. `pos` moves only on success, but `out` may already hold part of a
// number when this returns false.
bool ReadDigits(std::string_view text, std::size_t& pos, std::size_t count, int& out) {
    if (pos + count > text.size()) return false;
    out = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const char c = text[pos + i];
        if (c < '0' || c > '9') return false;
        out = out * 10 + (c - '0');
    }
    pos += count;
    return true;
}

bool Expect(std::string_view text, std::size_t& pos, char c) {
    if (pos >= text.size() || text[pos] != c) return false;
    ++pos;
    return true;
}

}  // namespace

DateTime DateTime::FromSystem(system_clock::time_point moment) {
    DateTime out;
    out.Instant = time_point_cast<Ticks>(moment);
    out.OffsetMinutes = LocalOffsetMinutes(system_clock::to_time_t(moment));
    return out;
}

DateTime DateTime::Now() { return FromSystem(system_clock::now()); }

DateTime DateTime::MidnightOf(const DateTime& moment) {
    const sys_days date{moment.LocalDate()};
    // The offset is looked up at midnight and not copied from `moment`, because the clocks may
    // have changed between the two.
    const std::time_t t = FromLocalWall(sys_seconds{date});
    DateTime out;
    out.OffsetMinutes = LocalOffsetMinutes(t);
    // Subtracting the same offset that is stored makes the value read exactly 00:00 in its own
    // offset: 2026-03-01 with +60 is 23:00 UTC on 28 February.
    out.Instant = time_point_cast<Ticks>(sys_seconds{date} - minutes(out.OffsetMinutes));
    return out;
}

DateTime DateTime::Today() { return MidnightOf(Now()); }

year_month_day DateTime::LocalDate() const {
    // The shift comes before the cut to days, so 23:00 UTC with +60 already counts as the next
    // day. floor also rounds down for moments before 1970, where truncation would land a day late.
    return year_month_day{floor<days>(Instant + minutes(OffsetMinutes))};
}

std::string DateTime::ToXml() const {
    const auto wall = Instant + minutes(Utc ? 0 : OffsetMinutes);
    const auto day = floor<days>(wall);
    const year_month_day ymd{day};
    const auto inDay = wall - day;
    const hh_mm_ss hms{floor<seconds>(inDay)};
    const auto fraction = (inDay - floor<seconds>(inDay)).count();  // ticks below one second

    char buf[64];
    int n = std::snprintf(buf, sizeof buf, "%04d-%02u-%02uT%02d:%02d:%02d", static_cast<int>(ymd.year()),
                          static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                          static_cast<int>(hms.hours().count()), static_cast<int>(hms.minutes().count()),
                          static_cast<int>(hms.seconds().count()));
    std::string out(buf, static_cast<std::size_t>(n));
    if (fraction != 0) {
        // Padding to seven places keeps leading zeros: 50,000 ticks print as ".0050000" and are
        // trimmed to ".005". The trimming stops at a nonzero digit because `fraction` is not 0
        // here.
        std::snprintf(buf, sizeof buf, ".%07lld", static_cast<long long>(fraction));
        std::string frac = buf;
        while (frac.back() == '0') frac.pop_back();
        out += frac;
    }
    if (Utc) {
        out += 'Z';
    } else {
        // The sign is printed once, so hours and minutes are split from the absolute value: -330
        // gives "-05:30".
        const int abs = OffsetMinutes < 0 ? -OffsetMinutes : OffsetMinutes;
        n = std::snprintf(buf, sizeof buf, "%c%02d:%02d", OffsetMinutes < 0 ? '-' : '+', abs / 60, abs % 60);
        out.append(buf, static_cast<std::size_t>(n));
    }
    return out;
}

std::optional<DateTime> DateTime::FromXml(std::string_view text) {
    // Surrounding whitespace is allowed, as in XML Schema values.
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\n' || text.front() == '\r'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\n' || text.back() == '\r'))
        text.remove_suffix(1);

    std::size_t pos = 0;
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    if (!ReadDigits(text, pos, 4, y) || !Expect(text, pos, '-') || !ReadDigits(text, pos, 2, mo) ||
        !Expect(text, pos, '-') || !ReadDigits(text, pos, 2, d) || !Expect(text, pos, 'T') ||
        !ReadDigits(text, pos, 2, h) || !Expect(text, pos, ':') || !ReadDigits(text, pos, 2, mi) ||
        !Expect(text, pos, ':') || !ReadDigits(text, pos, 2, s))
        return std::nullopt;
    const year_month_day ymd{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
    // ok() rejects dates such as 30 February before sys_days uses them. Hour 24 and second 60 are
    // refused too.
    if (y < 1 || !ymd.ok() || h > 23 || mi > 59 || s > 59) return std::nullopt;

    std::int64_t fraction = 0;
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        std::size_t digits = 0;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
            // Digits past the seventh are read but dropped, as a tick is the smallest unit kept.
            if (digits < 7) fraction = fraction * 10 + (text[pos] - '0');
            ++digits;
            ++pos;
        }
        if (digits == 0) return std::nullopt;
        // Scales short fractions up to ticks: ".5" reads as 5 and becomes 5,000,000.
        for (std::size_t i = digits; i < 7; ++i) fraction *= 10;
    }

    const sys_seconds wallSeconds = sys_days{ymd} + hours(h) + minutes(mi) + seconds(s);
    DateTime out;
    if (pos == text.size()) {
        const std::time_t t = FromLocalWall(wallSeconds);
        out.OffsetMinutes = LocalOffsetMinutes(t);
    } else if (text[pos] == 'Z' && pos + 1 == text.size()) {
        out.Utc = true;
    } else if (text[pos] == '+' || text[pos] == '-') {
        const bool negative = text[pos] == '-';
        ++pos;
        int oh = 0, om = 0;
        if (!ReadDigits(text, pos, 2, oh) || !Expect(text, pos, ':') || !ReadDigits(text, pos, 2, om) ||
            pos != text.size() || oh > 14 || om > 59)
            return std::nullopt;
        // The sign covers the minutes as well: "-05:30" is -(5 * 60 + 30) = -330.
        out.OffsetMinutes = (negative ? -1 : 1) * (oh * 60 + om);
    } else {
        return std::nullopt;
    }
    // With "Z" the offset is still 0, so the wall time is already the UTC moment.
    out.Instant = time_point_cast<Ticks>(wallSeconds - minutes(out.OffsetMinutes)) + Ticks(fraction);
    return out;
}

}  // namespace game
