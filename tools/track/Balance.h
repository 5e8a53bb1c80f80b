#pragma once
// Plays shipped tracks headless (no drawing) through the real race scene, once
// with nobody at the wheel and once with the autopilot, over several seeds, and
// prints per track and seed how each track plays: the points and stars of an
// unattended race, when the autopilot reaches one, two and three stars and when
// it crashes, the coins of its race and how long a car waited at the start;
// then how many races good play needs for the next track and car.
#include <string>
#include <vector>

namespace tools {

struct BalanceSettings {
    std::vector<std::string> tracks;  // ids; empty: every track of the catalogue, in its order
    int seeds = 6;                    // seeds 1..N
    float autoplayMinutes = 8.0f;     // longest autopilot race played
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
    static constexpr float ThreeStarsSoonest = 45.0f;  // median autopilot seconds to three stars
    static constexpr float ShortestRace = 120.0f;      // median autopilot race
    static constexpr float LongestRace = 360.0f;
    static constexpr float LongestGateWait = 30.0f;    // seconds a car may wait at the start (several laps)
    static constexpr int FewestRacesPerItem = 2;       // good races to the next track or car
    static constexpr int MostRacesPerItem = 12;
};

// 0 on success (and, with check, when every target holds); messages on stderr.
int Balance(const BalanceSettings& settings);

}  // namespace tools
