/*
 * Formats whole numbers, dates and upper-case text from tables built into the code, without using
 * the process locale. A culture holds its separators and month names; ForLanguage picks one of the
 * shared static instances, whose references stay valid while the program runs. Both FormatDate
 * overloads end in the one taking a std::tm, which first normalises the fields and then walks the
 * pattern once. The instances are const, so formatting changes no shared state.
 */
#include "engine/locale/Culture.h"

#include <ctime>

namespace engine {
namespace {

const Culture& German() {
    static const Culture culture("de-DE", "de", ".", "-",
                                 {"Jan.", "Feb.", "März", "Apr.", "Mai", "Juni", "Juli", "Aug.", "Sept.", "Okt.",
                                  "Nov.", "Dez."},
                                 {"Januar", "Februar", "März", "April", "Mai", "Juni", "Juli", "August", "September",
                                  "Oktober", "November", "Dezember"});
    return culture;
}

// Pads the digits only and puts the minus sign in front afterwards, so -5 at width 2 becomes
// "-05". The width is a minimum: 123 at width 2 stays "123".
std::string Padded(long long value, int width) {
    std::string digits = std::to_string(value < 0 ? -value : value);
    if (static_cast<int>(digits.size()) < width) digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
    return value < 0 ? "-" + digits : digits;
}

}  // namespace

Culture::Culture(std::string name, std::string language, std::string groupSeparator, std::string negativeSign,
                 std::array<std::string, 12> monthsShort, std::array<std::string, 12> monthsLong)
    : name_(std::move(name)),
      language_(std::move(language)),
      groupSeparator_(std::move(groupSeparator)),
      negativeSign_(std::move(negativeSign)),
      monthsShort_(std::move(monthsShort)),
      monthsLong_(std::move(monthsLong)) {}

const Culture& Culture::English() {
    static const Culture culture("en-US", "en", ",", "-",
                                 {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"},
                                 {"January", "February", "March", "April", "May", "June", "July", "August",
                                  "September", "October", "November", "December"});
    return culture;
}

const Culture& Culture::ForLanguage(std::string_view language) {
    if (language == "de") return German();
    return English();
}

std::string Culture::FormatN0(std::int64_t value) const {
    // Magnitude as unsigned so the most negative value has one too.
    std::uint64_t magnitude = value < 0 ? 0u - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    const std::string digits = std::to_string(magnitude);
    std::string out = value < 0 ? negativeSign_ : std::string();
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A separator goes in wherever a multiple of three digits remains. For "1234567" that is
        // at i = 1 (6 left) and i = 4 (3 left), giving 1,234,567; i > 0 keeps "123456" from
        // starting with one.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += groupSeparator_;
        out += digits[i];
    }
    return out;
}

std::string Culture::FormatDate(const std::tm& time, std::string_view pattern) const {
    std::tm t = time;
    // timegm reads the fields as UTC, so a local hour skipped or repeated by daylight saving is
    // not shifted while the fields are normalised.
    t.tm_isdst = 0;
    timegm(&t);  // normalises the fields
    // The month indexes the name arrays below, so it must lie in 0..11 even if timegm could not
    // normalise the fields.
    if (t.tm_mon < 0 || t.tm_mon > 11) t.tm_mon = 0;
    const long long year = 1900LL + t.tm_year;

    std::string out;
    std::size_t i = 0;
    while (i < pattern.size()) {
        const char c = pattern[i];
        if (c == '\'' || c == '"') {
            const std::size_t end = pattern.find(c, i + 1);
            // A quote without a partner makes the rest of the pattern literal.
            const std::size_t stop = end == std::string_view::npos ? pattern.size() : end;
            out.append(pattern.substr(i + 1, stop - i - 1));
            i = stop == pattern.size() ? stop : stop + 1;
            continue;
        }
        if (c == '\\') {
            // A backslash at the very end adds nothing; i then passes the end and the loop stops.
            if (i + 1 < pattern.size()) out += pattern[i + 1];
            i += 2;
            continue;
        }
        // A run of equal letters is one field: "dd" is read as d with n = 2, not as two days.
        std::size_t run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c) ++run;
        const int n = static_cast<int>(run);
        switch (c) {
            case 'd': out += Padded(t.tm_mday, n >= 2 ? 2 : 1); break;
            case 'M':
                if (n >= 4) out += monthsLong_[static_cast<std::size_t>(t.tm_mon)];
                else if (n == 3) out += monthsShort_[static_cast<std::size_t>(t.tm_mon)];
                else out += Padded(t.tm_mon + 1, n);
                break;
            case 'y':
                // For 2005, "y" gives 5, "yy" gives 05 and "yyyy" gives 2005.
                if (n <= 2) out += Padded(year % 100, n);
                else out += Padded(year, n);
                break;
            case 'H': out += Padded(t.tm_hour, n >= 2 ? 2 : 1); break;
            case 'm': out += Padded(t.tm_min, n >= 2 ? 2 : 1); break;
            case 's': out += Padded(t.tm_sec, n >= 2 ? 2 : 1); break;
            default: out.append(run, c); break;
        }
        i += run;
    }
    return out;
}

std::string Culture::FormatDate(std::chrono::system_clock::time_point time, std::string_view pattern) const {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm local{};
    localtime_r(&seconds, &local);
    return FormatDate(local, pattern);
}

std::string Culture::ToUpper(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    // Works byte by byte and keeps the length. In valid UTF-8, 0xC3 occurs only as a lead byte, so
    // other multi-byte characters pass through unchanged.
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c >= 'a' && c <= 'z') {
            out += static_cast<char>(c - 0x20);
        } else if (c == 0xC3 && i + 1 < utf8.size()) {
            // U+00E0..U+00FE are the lower-case twins of U+00C0..U+00DE (except ÷).
            const auto next = static_cast<unsigned char>(utf8[i + 1]);
            out += static_cast<char>(c);
            // ä is C3 A4 and becomes C3 84, Ä. ß (C3 9F) and ÿ (C3 BF) lie outside the range and
            // stay.
            out += static_cast<char>((next >= 0xA0 && next <= 0xBE && next != 0xB7) ? next - 0x20 : next);
            ++i;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

}  // namespace engine
