/*
 * Checks the two lookups that tell a race what applies to a number of cars or to a given car.
 * Practice rows are found by a key that is text and must first be parsed, with fallbacks for
 * numbers that have no row. Car rows are found by position and have no fallback. Both return a
 * pointer to a row, or null when there is none.
 */
#include <gtest/gtest.h>

#include "game/data/TrackData.h"
#include "game/data/TrackSchedule.h"

namespace game {
namespace {

// The threshold identifies the row in the checks; the last two values are fillers.
PracticeConfigData Row(std::string key, int threshold) { return {std::move(key), threshold, 0, 1.0f}; }

TEST(PracticeTable, LookupByNumberOfCars) {
    const std::vector<PracticeConfigData> rows{Row("1", 10), Row("3", 30), Row("5", 50)};
    struct Case {
        int cars;
        int threshold;
    };
    // Below the smallest key: the smallest; between keys or above: the largest.
    for (const Case& c : std::vector<Case>{{3, 30}, {0, 10}, {1, 10}, {2, 50}, {4, 50}, {9, 50}, {-4, 10}}) {
        // Two cars have no row of their own and get the largest key's 50, not that of a neighbour,
        // 10 or 30.
        const PracticeConfigData* row = FindPracticeConfig(rows, c.cars);
        ASSERT_NE(row, nullptr) << c.cars;
        EXPECT_EQ(row->nextThreshold, c.threshold) << c.cars;
    }
    EXPECT_EQ(FindPracticeConfig(std::vector<PracticeConfigData>{}, 1), nullptr);
}

TEST(PracticeTable, KeysAreParsedAndLaterRowsWin) {
    // The parsed keys are 2, 0, 2 and 4. The text that is no number still makes a usable row under
    // 0.
    const std::vector<PracticeConfigData> rows{Row(" 2 ", 1), Row("two", 7), Row("+2", 2), Row("4", 4)};
    auto threshold = [&](int cars) {
        const PracticeConfigData* row = FindPracticeConfig(rows, cars);
        // No row has a negative threshold, so -1 stands for a null result.
        return row != nullptr ? row->nextThreshold : -1;
    };
    EXPECT_EQ(threshold(2), 2);  // "+2" replaces " 2 "
    EXPECT_EQ(threshold(0), 7);  // "two" counts as 0
    // Three lies between keys 2 and 4 and falls to the largest, 4.
    EXPECT_EQ(threshold(3), 4);
}

TEST(PracticeTable, ParseCarCount) {
    struct Case {
        const char* text;
        int value;
    };
    // Blanks around the number and one sign are accepted; anything else in the text makes the
    // whole result 0, with no partial reading of "3x" or "1.5". A number too large for int also
    // gives 0 instead of being clamped, while the largest int still passes.
    for (const Case& c : std::vector<Case>{{"3", 3},
                                           {"  12\t", 12},
                                           {"-2", -2},
                                           {"+7", 7},
                                           {"", 0},
                                           {"x", 0},
                                           {"3x", 0},
                                           {"3 4", 0},
                                           {"1.5", 0},
                                           {"--1", 0},
                                           {"+", 0},
                                           {"99999999999", 0},
                                           {"2147483647", 2147483647}}) {
        EXPECT_EQ(ParseCarCount(c.text), c.value) << '"' << c.text << '"';
    }
}

TEST(CarSchedule, RowsAreNumberedFromOne) {
    const std::vector<CarConfigData> rows{{0.0f, {2}}, {5.0f, {}}, {4.5f, {1, 0}}};
    struct Case {
        int car;
        bool present;
        float releaseTime;
    };
    // Car n takes row n - 1, so 0 and 4 lie outside three rows and give null. The release times
    // are not in rising order, which shows that rows are not sorted by time.
    for (const Case& c : std::vector<Case>{{1, true, 0.0f}, {2, true, 5.0f}, {3, true, 4.5f}, {4, false, 0}, {0, false, 0}}) {
        const CarConfigData* row = FindCarConfig(rows, c.car);
        EXPECT_EQ(row != nullptr, c.present) << c.car;
        if (row != nullptr) {
            EXPECT_EQ(row->releaseTime, c.releaseTime);
        }
    }
    const CarConfigData* third = FindCarConfig(rows, 3);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->initialDirections, (std::vector<int>{1, 0}));
    EXPECT_EQ(FindCarConfig(std::vector<CarConfigData>{{0.0f, {}}}, 2), nullptr);  // one row: only car 1
}

}  // namespace
}  // namespace game
