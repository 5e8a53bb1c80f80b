/*
 * Checks how the next lane index is picked at a branch, with scripted draws so that both the
 * result and the number of draws can be asserted. NextPathIndex is the bare rule on a lane's last
 * two choices; ChooseNextPath adds the recording, an index to avoid and a filter for absent lanes.
 * One test runs the default random source and checks properties of a long run instead.
 */
#include <gtest/gtest.h>

#include <deque>
#include <set>

#include "game/race/track/BranchChoice.h"

namespace game {
namespace {

// Hands out the given draws in order, then fails the test.
struct Draws {
    std::deque<int> values;
    int calls = 0;
    RandomIndex Fn() {
        // The function captures this, so the Draws object must outlive it and stay where it is.
        return [this](int n) {
            ++calls;
            if (values.empty()) {
                ADD_FAILURE() << "unexpected draw";
                return 0;
            }
            const int v = values.front();
            values.pop_front();
            // n is an exclusive upper bound: a scripted value of n or more is a mistake in the
            // script.
            EXPECT_LT(v, n);
            return v;
        };
    }
};

TEST(BranchChoice, HistoryDecidesWhenTheSameBranchWasTakenTwice) {
    struct Row {
        BranchHistory history;
        int n;
        std::deque<int> draws;
        int expected;
        int drawsUsed;
    };
    const std::vector<Row> rows{
        {{0, 0}, 2, {0, 0, 1}, 1, 3},  // (0, 0): draw until not 0
        {{1, 1}, 2, {}, 0, 0},         // (1, 1): back to 0 without drawing
        {{2, 2}, 3, {}, 0, 0},
        {{1, 0}, 2, {1}, 1, 1},    // differing history: one random draw
        {{0, -1}, 3, {2}, 2, 1},   // a fresh lane is random too
        {{0, 0}, 1, {}, 0, 0},     // a single successor never draws
    };
    for (const Row& row : rows) {
        Draws draws{row.draws};
        EXPECT_EQ(NextPathIndex(row.history, row.n, draws.Fn()), row.expected);
        EXPECT_EQ(draws.calls, row.drawsUsed);
    }
}

TEST(BranchChoice, ChoosingRecordsTheHistoryOnlyAtBranches) {
    Draws draws{{1}};
    // A fresh history is (0, -1), so picking 1 moves the old 0 into the penultimate slot. The
    // script is then empty, and a draw in the single-lane call below would fail the test.
    BranchHistory history;
    EXPECT_EQ(ChooseNextPath(history, 2, -1, draws.Fn()), 1);
    EXPECT_EQ(history.lastPathChoice, 1);
    EXPECT_EQ(history.penultimatePathChoice, 0);

    BranchHistory single{3, 7};
    EXPECT_EQ(ChooseNextPath(single, 1, -1, draws.Fn()), 0);
    EXPECT_EQ(single.lastPathChoice, 3);
    EXPECT_EQ(single.penultimatePathChoice, 7);
}

TEST(BranchChoice, NoBranchThreeTimesInARow) {
    BranchHistory history;
    const RandomIndex random = DefaultRandomIndex();
    std::vector<int> taken;
    for (int i = 0; i < 500; ++i) taken.push_back(ChooseNextPath(history, 3, -1, random));
    for (std::size_t i = 2; i < taken.size(); ++i) {
        EXPECT_FALSE(taken[i] == taken[i - 1] && taken[i] == taken[i - 2]) << i;
    }
    // Rules out a chooser that passes the check above by alternating between two lanes.
    EXPECT_EQ(std::set<int>(taken.begin(), taken.end()).size(), 3u);
}

// Refused draws stay out of the history: 0 and 0 are turned down, 1 is kept, and that one result
// shifts (1, 0) to (1, 1).
TEST(BranchChoice, AvoidDrawsAgainUntilAnotherLane) {
    Draws draws{{0, 0, 1}};
    BranchHistory history{1, 0};
    EXPECT_EQ(ChooseNextPath(history, 2, 0, draws.Fn()), 1);
    EXPECT_EQ(draws.calls, 3);
    EXPECT_EQ(history.lastPathChoice, 1);
    EXPECT_EQ(history.penultimatePathChoice, 1);
}

TEST(BranchChoice, AvoidNeverLoopsForEverWhenTheHistoryInsists) {
    // History (1, 1) only ever offers 0; avoiding 0 must still end.
    Draws draws{{0}};
    BranchHistory history{1, 1};
    EXPECT_EQ(ChooseNextPath(history, 2, 0, draws.Fn()), 1);
    // (0, 0) offers only non-zero lanes; with 1 gone and 0 left, pick 0.
    Draws more{{1, 0}};
    BranchHistory zero{0, 0};
    EXPECT_EQ(ChooseNextPath(zero, 2, 1, more.Fn()), 0);
}

TEST(BranchChoice, MissingLanesAreSkipped) {
    Draws draws{{0, 2}};
    BranchHistory history;
    // The filter refuses index 0, so the second draw decides.
    EXPECT_EQ(ChooseNextPath(history, 3, -1, draws.Fn(), [](int i) { return i != 0; }), 2);
}

}  // namespace
}  // namespace game
