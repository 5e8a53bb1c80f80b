#include "game/race/track/BranchChoice.h"

#include "game/core/Tools.h"

#include <cstdint>
#include <vector>

namespace game {

// Draws from the game's random source, so a seeded run (--seed) takes the same branches.
RandomIndex DefaultRandomIndex() {
    return [](int n) { return n <= 1 ? 0 : static_cast<int>(Tools::Random128()[0] % static_cast<std::uint64_t>(n)); };
}

int NextPathIndex(const BranchHistory& history, int n, const RandomIndex& random) {
    if (n <= 1) return 0;
    if (history.lastPathChoice != history.penultimatePathChoice) return random(n);
    const int k = history.lastPathChoice;
    if (k != 0) return 0;
    int index = random(n);
    while (index == k) index = random(n);
    return index;
}

int ChooseNextPath(BranchHistory& history, int n, int avoid, const RandomIndex& random,
                   const std::function<bool(int)>& isPresent) {
    if (n < 2) return 0;  // a single successor leaves the history as it is
    auto acceptable = [&](int i) { return i != avoid && (!isPresent || isPresent(i)); };
    int index = NextPathIndex(history, n, random);
    if (!acceptable(index)) {
        // After the same branch twice the history only offers index 0 (or only
        // the others); when none of those is acceptable, drawing again would
        // never end, so pick among the acceptable ones instead.
        const bool repeated = history.lastPathChoice == history.penultimatePathChoice;
        const int k = history.lastPathChoice;
        // Counted, not listed: this runs while cars drive.
        int offered = 0;
        int others = 0;
        for (int i = 0; i < n; ++i) {
            if (!acceptable(i)) continue;
            const bool canBeDrawn = !repeated || (k != 0 ? i == 0 : i != k);
            ++(canBeDrawn ? offered : others);
        }
        if (offered > 0) {
            while (!acceptable(index)) index = NextPathIndex(history, n, random);
        } else if (others > 0) {
            // With nothing offered, every acceptable index is one of the others.
            int pick = random(others);
            for (int i = 0; i < n; ++i) {
                if (acceptable(i) && pick-- == 0) {
                    index = i;
                    break;
                }
            }
        }
        // Nothing acceptable at all: keep the drawn index, there is no other way on.
    }
    history.penultimatePathChoice = history.lastPathChoice;
    history.lastPathChoice = index;
    return index;
}

}  // namespace game
