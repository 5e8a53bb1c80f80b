#pragma once
// Plays shipped tracks headless (no drawing) through the real race scene, once
// with nobody at the wheel and once with the autopilot, over several seeds, and
// prints how each track plays: how soon an unattended race crashes, how long the
// autopilot survives, how many cars come out and how fast points come.
#include <string>
#include <vector>

namespace tools {

struct BalanceSettings {
    std::vector<std::string> tracks;  // ids; empty: every track of the catalogue, in its order
    int seeds = 6;                    // seeds 1..N
    float autoplayMinutes = 5.0f;     // how long an autopilot race must last
    float unattendedLimit = 120.0f;   // seconds an unattended race may run before it counts as never ending
    bool check = false;               // exit 1 when a standard track misses its targets
    bool explain = false;             // print the cars around every autopilot crash
};

// Targets of a standard track (practice tracks are paced by their add-car button).
struct BalanceTargets {
    static constexpr float FastestMedian = 15.0f;  // seconds to the first crash without touches
    static constexpr float SlowestMedian = 60.0f;
    // A later track may end at most this much later than the one before it
    // (seed noise), and the last one well before the first.
    static constexpr float CurveSlack = 1.10f;
};

// 0 on success (and, with check, when every target holds); messages on stderr.
int Balance(const BalanceSettings& settings);

}  // namespace tools
