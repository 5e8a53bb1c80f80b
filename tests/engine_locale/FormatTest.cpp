#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <ctime>
#include <limits>

#include "LocaleFixture.h"
#include "engine/locale/Culture.h"

using engine::Culture;
using engine::Localization;

namespace {

std::tm Date(int year, int month, int day, int hour, int minute, int second = 0) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return t;
}

}  // namespace

TEST(CultureN0, GroupsThousandsPerCulture) {
    struct Case {
        std::int64_t value;
        const char* en;
        const char* de;
    };
    const Case cases[] = {
        {0, "0", "0"},
        {7, "7", "7"},
        {999, "999", "999"},
        {1000, "1,000", "1.000"},
        {1234, "1,234", "1.234"},
        {100000, "100,000", "100.000"},
        {1234567, "1,234,567", "1.234.567"},
        {-5, "-5", "-5"},
        {-1000, "-1,000", "-1.000"},
        {-1234567, "-1,234,567", "-1.234.567"},
        {std::numeric_limits<std::int64_t>::max(), "9,223,372,036,854,775,807", "9.223.372.036.854.775.807"},
        {std::numeric_limits<std::int64_t>::min(), "-9,223,372,036,854,775,808", "-9.223.372.036.854.775.808"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Culture::ForLanguage("en").FormatN0(c.value), c.en);
        EXPECT_EQ(Culture::ForLanguage("de").FormatN0(c.value), c.de);
    }
}

TEST(CultureDate, CloudScreenPatterns) {
    struct Case {
        std::tm time;
        const char* pattern;
        const char* en;
        const char* de;
    };
    const Case cases[] = {
        {Date(2024, 3, 5, 7, 9), "HH:mm", "07:09", "07:09"},
        {Date(2024, 3, 5, 23, 59), "HH:mm", "23:59", "23:59"},
        {Date(2024, 3, 5, 7, 9), "dd MMM HH:mm", "05 Mar 07:09", "05 März 07:09"},
        {Date(2024, 1, 15, 0, 0), "dd MMM HH:mm", "15 Jan 00:00", "15 Jan. 00:00"},
        {Date(2024, 3, 5, 7, 9), "dd MMM yyyy H:mm", "05 Mar 2024 7:09", "05 März 2024 7:09"},
        {Date(2023, 12, 31, 18, 30), "dd MMM yyyy H:mm", "31 Dec 2023 18:30", "31 Dez. 2023 18:30"},
        {Date(2024, 9, 1, 0, 5), "dd MMM yyyy H:mm", "01 Sep 2024 0:05", "01 Sept. 2024 0:05"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Culture::ForLanguage("en").FormatDate(c.time, c.pattern), c.en) << c.pattern;
        EXPECT_EQ(Culture::ForLanguage("de").FormatDate(c.time, c.pattern), c.de) << c.pattern;
    }
}

TEST(CultureDate, MonthNames) {
    const char* en[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const char* de[] = {"Jan.", "Feb.", "März", "Apr.", "Mai", "Juni", "Juli", "Aug.", "Sept.", "Okt.", "Nov.", "Dez."};
    for (int m = 1; m <= 12; ++m) {
        EXPECT_EQ(Culture::ForLanguage("en").FormatDate(Date(2024, m, 10, 12, 0), "MMM"), en[m - 1]);
        EXPECT_EQ(Culture::ForLanguage("de").FormatDate(Date(2024, m, 10, 12, 0), "MMM"), de[m - 1]);
    }
    EXPECT_EQ(Culture::ForLanguage("de").FormatDate(Date(2024, 3, 1, 0, 0), "MMMM"), "März");
    EXPECT_EQ(Culture::ForLanguage("en").FormatDate(Date(2024, 9, 1, 0, 0), "MMMM"), "September");
}

TEST(CultureDate, OtherTokensLiteralsAndOddInput) {
    const auto& en = Culture::English();
    const auto t = Date(2024, 3, 5, 7, 9, 4);
    EXPECT_EQ(en.FormatDate(t, "d.M.yy H:m:s"), "5.3.24 7:9:4");
    EXPECT_EQ(en.FormatDate(t, "dd/MM/yyyy HH:mm:ss"), "05/03/2024 07:09:04");
    EXPECT_EQ(en.FormatDate(t, "'at' HH'h'"), "at 07h");
    EXPECT_EQ(en.FormatDate(t, "\\d d"), "d 5");
    EXPECT_EQ(en.FormatDate(t, "'unterminated"), "unterminated");
    EXPECT_EQ(en.FormatDate(t, ""), "");
    // Fields out of range are carried over instead of reading past the month names.
    EXPECT_EQ(en.FormatDate(Date(2024, 13, 1, 0, 0), "dd MMM yyyy"), "01 Jan 2025");
    EXPECT_EQ(en.FormatDate(Date(2024, 1, 32, 0, 0), "dd MMM"), "01 Feb");
}

TEST(CultureDate, PointInTimeIsShownInLocalTime) {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    EXPECT_EQ(Culture::English().FormatDate(now, "dd MMM yyyy HH:mm:ss"),
              Culture::English().FormatDate(local, "dd MMM yyyy HH:mm:ss"));
}

TEST(CultureUpper, LatinLettersAndUmlauts) {
    EXPECT_EQ(Culture::ToUpper("05 März 2024 7:09"), "05 MÄRZ 2024 7:09");
    EXPECT_EQ(Culture::ToUpper("öüé àç"), "ÖÜÉ ÀÇ");
    EXPECT_EQ(Culture::ToUpper("straße ÷ 1"), "STRAßE ÷ 1");
    EXPECT_EQ(Culture::ToUpper("…"), "…");  // other characters untouched
}

TEST(CultureLookup, UnknownLanguagesFormatLikeEnglish) {
    EXPECT_EQ(Culture::ForLanguage("xx").Name(), "en-US");
    EXPECT_EQ(Culture::ForLanguage("").FormatN0(1234567), "1,234,567");
    EXPECT_EQ(Culture::ForLanguage("de").Name(), "de-DE");
}

TEST_F(LocaleTest, FacadeFormatsInTheCurrentLanguage) {
    Localization::SetLanguage("de");
    EXPECT_EQ(Localization::FormatN0(1234567), "1.234.567");
    EXPECT_EQ(Localization::FormatDate(Date(2024, 3, 5, 7, 9), "dd MMM yyyy H:mm"), "05 März 2024 7:09");
    Localization::SetLanguage("en");
    EXPECT_EQ(Localization::FormatN0(1234567), "1,234,567");
    EXPECT_EQ(Localization::CurrentCulture().Name(), "en-US");
}
