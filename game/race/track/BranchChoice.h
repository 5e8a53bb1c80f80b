#pragma once
// Which successor a car takes at the end of a branching lane. The history
// belongs to the lane (every car passing it shares it), so no branch is taken
// three times in a row there.
#include <functional>

namespace game {

struct BranchHistory {
    int lastPathChoice = 0;
    int penultimatePathChoice = -1;
};

// Uniform integer in [0, n); injectable so tests can fix the draws.
using RandomIndex = std::function<int(int n)>;
[[nodiscard]] RandomIndex DefaultRandomIndex();

// The index the history asks for next among n successors (does not record it).
[[nodiscard]] int NextPathIndex(const BranchHistory& history, int n, const RandomIndex& random);

// Chooses among n successors and records the choice. avoid (or -1) is an index
// that must not be chosen when another one exists; isPresent tells whether a
// successor still exists (null: all do).
[[nodiscard]] int ChooseNextPath(BranchHistory& history, int n, int avoid, const RandomIndex& random,
                                 const std::function<bool(int)>& isPresent = {});

}  // namespace game
