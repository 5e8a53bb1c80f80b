#pragma once
// How a language writes numbers and dates: group separators for "N0" and the
// month names of date patterns such as "dd MMM yyyy H:mm".
#include <array>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

namespace engine {

class Culture {
public:
    // The culture of a language code ("en", "de"); any other code gets English.
    static const Culture& ForLanguage(std::string_view language);
    static const Culture& English();

    const std::string& Name() const { return name_; }          // "en-US", "de-DE"
    const std::string& Language() const { return language_; }  // "en", "de"

    // Whole number with group separators, no decimals: 1,234,567 / 1.234.567.
    std::string FormatN0(std::int64_t value) const;

    // Custom date pattern: d dd M MM MMM MMMM yy yyyy H HH m mm s ss;
    // 'quoted' text and \x are literal, other characters are copied.
    // Out-of-range fields are normalised first (a 32nd of January is 1 Feb).
    std::string FormatDate(const std::tm& time, std::string_view pattern) const;
    // The same for a point in time, in the local time zone.
    std::string FormatDate(std::chrono::system_clock::time_point time, std::string_view pattern) const;

    // Upper case for display: ASCII and the Latin-1 letters (ä -> Ä); ß stays.
    static std::string ToUpper(std::string_view utf8);

    Culture(std::string name, std::string language, std::string groupSeparator, std::string negativeSign,
            std::array<std::string, 12> monthsShort, std::array<std::string, 12> monthsLong);

private:
    std::string name_;
    std::string language_;
    std::string groupSeparator_;
    std::string negativeSign_;
    std::array<std::string, 12> monthsShort_;
    std::array<std::string, 12> monthsLong_;
};

}  // namespace engine
