/*
 * Exercises the logging front end and a set of small helpers for elapsed-time phrases, random
 * strings, shuffling and headings. The logging tests swap in a sink that counts, stores or writes
 * the lines, then put the earlier state back, because the sink outlives a single test. The random
 * tests draw many samples and check statistical bounds, while the seeded one compares two runs
 * from the same seed. The last test goes through a real file in a temporary data directory.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "game/core/Dev.h"
#include "game/core/Tools.h"

namespace {

using game::Dev;
using game::Tools;

TEST(Dev, ProductionBuildsReachNoPlatformLog) {
    int lines = 0;
    // SetSink hands back the sink it replaces, which is restored below before the lambda's
    // reference to lines goes out of scope.
    const auto previous = engine::Log::SetSink([&](engine::LogLevel, std::string_view) { ++lines; });
    Dev::Log("info");
    Dev::LogWarning("warning");
    Dev::LogError("error");
    engine::Log::SetSink(previous);
    // The expected count depends on the build constant, so the same test holds in both kinds of
    // build: three calls give three lines, or none in production.
    EXPECT_EQ(lines, Dev::Production ? 0 : 3);
}

TEST(Dev, TestSinkCapturesEveryLevelInAnyBuild) {
    std::vector<std::pair<engine::LogLevel, std::string>> captured;
    // The text arrives as a string_view, so it is copied into a std::string to be still valid when
    // the checks run after the call.
    Dev::SetSinkForTests([&](engine::LogLevel level, std::string_view text) { captured.emplace_back(level, text); });
    Dev::Log("Data corrupted: x");
    Dev::LogWarning("w");
    Dev::LogError("e");
    // The sink refers to the local vector and has to be removed before the test returns.
    Dev::SetSinkForTests(nullptr);
    ASSERT_EQ(captured.size(), 3u);
    EXPECT_EQ(captured[0], std::make_pair(engine::LogLevel::Info, std::string("Data corrupted: x")));
    EXPECT_EQ(captured[1].first, engine::LogLevel::Warning);
    EXPECT_EQ(captured[2].first, engine::LogLevel::Error);
}

TEST(Dev, LineFormHasTimeLevelAndText) {
    const std::string line = Dev::FormatLine(engine::LogLevel::Warning, "Cloud save: Error code 7");
    // "YYYY-MM-DD HH:MM:SS.mmm WARNING Cloud save: Error code 7"
    ASSERT_GT(line.size(), 23u);
    // The fixed columns are 10 characters of date, a space at 10, 8 of time, a dot at 19 and 3
    // digits of milliseconds, so the level's leading space is at 23.
    EXPECT_EQ(line[4], '-');
    EXPECT_EQ(line[10], ' ');
    EXPECT_EQ(line[19], '.');
    EXPECT_EQ(line.substr(23), " WARNING Cloud save: Error code 7");
}

TEST(ToolsTimeAgo, Phrases) {
    using namespace std::chrono;
    // A fixed start time makes the spans exact and independent of the clock.
    const auto from = system_clock::time_point(sys_days{year{2026} / 1 / 1});
    struct Case {
        seconds span;
        const char* text;
    };
    // The rows sit on both sides of the limits where the wording changes. Spans are cut down, not
    // rounded: 59 min 59 s is still 59 minutes. From 55 days on, the month count agrees with whole
    // blocks of 30 days: 59 gives 1, 60 gives 2, 364 gives 12.
    const Case cases[] = {
        {seconds(-30), "a second ago"},
        {seconds(0), "a second ago"},
        {seconds(1), "a second ago"},
        {seconds(2), "2 seconds ago"},
        {seconds(59), "59 seconds ago"},
        {seconds(60), "a minute ago"},
        {seconds(90), "a minute ago"},
        {minutes(2), "2 minutes ago"},
        {minutes(59) + seconds(59), "59 minutes ago"},
        {hours(1), "an hour ago"},
        {hours(2), "2 hours ago"},
        {hours(23) + minutes(59), "23 hours ago"},
        {hours(24), "yesterday"},
        {hours(36), "yesterday"},
        {hours(48), "2 days ago"},
        {days(29), "29 days ago"},
        {days(30), "a month ago"},
        {days(54), "a month ago"},
        {days(55), "1 months ago"},
        {days(59), "1 months ago"},
        {days(60), "2 months ago"},
        {days(364), "12 months ago"},
        {days(365), "a year ago"},
        {days(729), "a year ago"},
        {days(730), "2 years ago"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Tools::TimeAgo(from, from + c.span), c.text) << c.span.count() << " s";
    }
    EXPECT_EQ(Tools::TimeAgo(system_clock::now()), "a second ago");  // "to" defaults to now
}

TEST(Tools, RandomStringUsesLettersAndDigits) {
    std::set<std::string> seen;
    for (int i = 0; i < 50; ++i) {
        const std::string s = Tools::RandomString(10);
        ASSERT_EQ(s.size(), 10u);
        // isalnum is undefined for negative values other than EOF, hence the unsigned char
        // parameter.
        EXPECT_TRUE(std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isalnum(c) != 0; })) << s;
        seen.insert(s);
    }
    // With 62 characters in 10 places a chance repeat among 50 strings is practically impossible,
    // so a smaller set means the generator repeats itself.
    EXPECT_EQ(seen.size(), 50u);
    EXPECT_EQ(Tools::RandomString(0), "");
}

TEST(Tools, RandomizeKeepsTheElementsAndTheArgument) {
    EXPECT_TRUE(Tools::Randomize(std::vector<int>{}).empty());
    EXPECT_EQ(Tools::Randomize(std::vector<int>{7}), std::vector<int>{7});
    const std::vector<int> items{1, 2, 3, 4, 5, 6};
    std::set<std::vector<int>> orders;
    for (int i = 0; i < 200; ++i) {
        auto shuffled = Tools::Randomize(items);
        // The order has to be recorded before the sort below destroys it; sorting then shows that
        // no element was lost or doubled.
        orders.insert(shuffled);
        std::sort(shuffled.begin(), shuffled.end());
        ASSERT_EQ(shuffled, items);
    }
    EXPECT_EQ(items, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    // A uniform shuffle gives about 175 different orders in 200 draws, so 100 leaves a wide
    // margin.
    EXPECT_GT(orders.size(), 100u);  // 720 orders possible: far from a fixed order
}

TEST(Tools, RandomizeIsUniformOverPositions) {
    // Each of 4 elements lands first about a quarter of the time.
    std::array<int, 4> first{};
    const std::vector<int> items{0, 1, 2, 3};
    for (int i = 0; i < 4000; ++i) ++first[static_cast<std::size_t>(Tools::Randomize(items)[0])];
    // The standard deviation of such a count is about 27, so a tolerance of 150 is more than five
    // of them and a chance failure is very unlikely.
    for (int count : first) EXPECT_NEAR(count, 1000, 150);
}

TEST(Tools, SeededRunsRepeat) {
    Tools::SetSeed(42);
    const auto a = std::make_pair(Tools::RandomString(10), Tools::Randomize(std::vector<int>{1, 2, 3, 4, 5}));
    Tools::SetSeed(42);
    const auto b = std::make_pair(Tools::RandomString(10), Tools::Randomize(std::vector<int>{1, 2, 3, 4, 5}));
    // Drops the fixed seed before the comparison, so that later tests do not carry on from the
    // sequence of seed 42.
    Tools::SetSeed(std::nullopt);
    EXPECT_EQ(a, b);
}

TEST(Tools, LookFromTo) {
    // The values fit atan2(dy, dx) in degrees minus 90: up is 0, right is -90 and left is 90.
    // Straight down comes out as -90 - 90 = -180, not +180.
    EXPECT_FLOAT_EQ(Tools::LookFromTo({0, 0}, {1, 0}), -90.0f);
    EXPECT_NEAR(Tools::LookFromTo({0, 0}, {0, 1}), 0.0f, 1e-4f);
    EXPECT_NEAR(Tools::LookFromTo({2, 2}, {2, 1}), -180.0f, 1e-3f);  // facing down
    EXPECT_NEAR(Tools::LookFromTo({0, 0}, {-5, 0}), 90.0f, 1e-3f);
}

}  // namespace

namespace {

TEST(DevLogFile, OutsideProductionLinesGoToTheDataDirectory) {
    if (game::Dev::Production) GTEST_SKIP() << "release builds write no log";
    // The process id keeps test runs going on at the same time out of each other's directory.
    const auto dir = std::filesystem::temp_directory_path() / ("laneloop-devlog-" + std::to_string(::getpid()));
    engine::Paths::SetDataDir(dir);
    // Called for its return value: the current sink must be saved before InstallLogSink puts
    // another in its place.
    const auto previous = engine::Log::SetSink(nullptr);
    game::Dev::InstallLogSink();
    game::Dev::LogError("Data could not be saved: disk full");
    engine::Log::SetSink(previous);
    engine::Paths::SetDataDir({});

    std::ifstream in(dir / "laneloop.log");
    std::string line;
    std::getline(in, line);
    // If the file was never written, getline leaves the line empty and this check fails. The space
    // before ERROR shows that something precedes the level.
    EXPECT_NE(line.find(" ERROR Data could not be saved: disk full"), std::string::npos) << line;
    std::filesystem::remove_all(dir);
}

}  // namespace
