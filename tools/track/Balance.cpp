/*
 * Plays the game's own scene in fixed steps without a window, for each chosen track and seed once
 * untouched and once with the autopilot, and judges the results against the balance targets.
 * Balance turns the track names into rows, Measure fills a row through Play and prints it with its
 * medians, and CheckTrack, CheckCurve and ReportPacing then add broken rules to one list of
 * misses. Play works through process-wide state (seed, preference store, scene settings, the
 * current Game), so races must run one after another. Templates, data folder and screen size have
 * to be set before the first race.
 */
#include "tools/track/Balance.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <limits>
#include <map>
#include <memory>
#include <random>

#include "engine/anim/AnimatorSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Paths.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/Screen.h"
#include "engine/services/MemoryPreferenceStore.h"
#include "engine/ui/UiSystem.h"
#include "game/core/Tools.h"
#include "game/persistence/PreferencesManager.h"
#include "game/progress/Catalogue.h"
#include "game/race/cars/CarPrefab.h"
#include "game/race/scene/Game.h"
#include "game/race/track/TrackPrefab.h"
#include "game/scenes/GameScene.h"
#include "tools/track/CoinPacing.h"

namespace tools {

namespace {

// Race time is counted in these steps and not by a clock, so a slow machine reports the same
// seconds: 600 steps are 10 s.
constexpr float kDt = 1.0f / 60.0f;
// Infinity needs no special case in the arithmetic: std::min replaces it with the first real time,
// it sorts behind all real times in Median, and it counts as longer than any finite target. Fixed
// prints it as a dash.
constexpr float Never = std::numeric_limits<float>::infinity();

// What one race yields. Measure also fills two of these with medians, so that PrintRow can print
// the summary line like a race.
struct Run {
    float seconds = 0.0f;  // race time at the crash, or the limit
    bool crashed = false;
    int cars = 0;          // most cars released at once
    int points = 0;        // the final score (cars braking after the crash still score)
    int stars = 0;
    long coins = 0;
    float lapsForMaxStars = 0.0f;
    std::array<float, 3> starAt{Never, Never, Never};  // seconds to one, two and three stars
    float gateWait = 0.0f;  // longest time a car waited at the start
};

// One line of text per car, for the explain output. A car without a lane shows as lane -1.
std::string Describe(const game::Game& race) {
    std::string text;
    for (const game::CarPrefab* car : race.Cars()) {
        const game::CarMotion& m = car->Motion();
        char line[160];
        const engine::Vec2 p = car->transform().Position();
        // The temporary string with the next lane lives until snprintf has returned, so its
        // c_str() is valid for the call. Text beyond the buffer is cut off, not written past it.
        std::snprintf(line, sizeof line, "    %-8s lane %d at %6.1f (%5.2f, %5.2f) speed %5.1f %s%s\n", car->gameObject().Name().c_str(),
                      m.Lane() != nullptr ? m.Lane()->index : -1, static_cast<double>(m.Progress()), static_cast<double>(p.x),
                      static_cast<double>(p.y), static_cast<double>(m.Speed()), m.Accelerating() ? "free" : "held",
                      m.NextLane() != nullptr ? (" next " + std::to_string(m.NextLane()->index)).c_str() : "");
        text += line;
    }
    return text;
}

// Tells Play when it can stop stepping after a crash: as soon as no car counts as released.
bool AnyCarReleased(const game::Game& race) {
    const auto cars = race.Cars();
    return std::any_of(cars.begin(), cars.end(), [](const game::CarPrefab* c) { return c->Released(); });
}

// One race of the real scene without a renderer: physics, input (the
// autopilot's fingers go through it), interface and animators.
Run Play(const std::string& track, std::uint32_t seed, bool autoplay, float limit, bool explain) {
    // Seed, store and settings are in place before the scene is loaded, so that building it can
    // already use them. The new in-memory store keeps preferences of one race from reaching the
    // next.
    game::Tools::SetSeed(seed);
    game::PreferencesManager::SetStore(std::make_unique<engine::MemoryPreferenceStore>());
    game::GameScene::SetSettings({.autoplay = autoplay, .track = track, .skipTutorial = true});
    Run run;
    {
        auto world = std::make_unique<engine::World>();
        world->AddSystem<engine::InputSystem>();
        world->AddSystem<engine::PhysicsSystem>();
        engine::UiSystem::Of(*world);
        engine::AnimatorSystem::Of(*world);
        world->RegisterScene(game::GameScene::Name, game::GameScene::Build);
        world->LoadSceneNow(game::GameScene::Name);
        // The added half rounds to the nearest step. Without it, a quotient that float division
        // leaves just under 3600 for a limit of 60 s would be cut to 3599.
        const long frames = static_cast<long>(limit / kDt + 0.5f);
        long frame = 0;
        std::vector<std::string> before;  // the last moments, for explain
        const game::CarPrefab* waiting = nullptr;
        float waitedFor = 0.0f;
        for (; frame < frames; ++frame) {
            world->Step(kDt);
            const game::Game* race = game::Game::Instance();
            if (race == nullptr) break;
            // The step has already been made, so frame 0 ends at one kDt and not at zero.
            const float now = static_cast<float>(frame + 1) * kDt;
            run.cars = std::max(run.cars, race->CarsCount());
            if (const game::TrackPrefab* prefab = race->GetTrackPrefab()) run.lapsForMaxStars = prefab->LapsForMaxStars();
            if (const game::Track* t = race->GetCurrentTrack()) {
                const int stars = t->GetStars(race->TotalPoints());
                // Each star keeps the earliest time it was held. A score that jumps from no star
                // to two in one step sets both entries to the same moment, and later frames cannot
                // raise them.
                for (int s = 0; s < stars; ++s) run.starAt[static_cast<std::size_t>(s)] = std::min(run.starAt[static_cast<std::size_t>(s)], now);
            }
            // A car placed behind released ones waits for room at the start.
            const game::CarPrefab* entering = race->CarsCount() > 0 ? race->EnteringCar() : nullptr;
            // The count grows only while the same car stays at the entrance, and starts again at
            // zero for another car or none. The first sighting counts as zero, so a car seen in 61
            // frames running has waited 60 steps, or 1 s.
            waitedFor = entering != nullptr && entering == waiting ? waitedFor + kDt : 0.0f;
            waiting = entering;
            run.gateWait = std::max(run.gateWait, waitedFor);
            // A snapshot every third step is one per 0.05 s. Dropping the oldest beyond eight
            // leaves roughly the last 0.4 s to print at a crash.
            if (explain && frame % 3 == 0) {
                before.push_back(Describe(*race));
                if (before.size() > 8) before.erase(before.begin());
            }
            // Tested after the stars and the waiting time are updated, so the step of the crash
            // still counts towards them.
            if (race->IsGameOver()) {
                run.crashed = true;
                if (explain) {
                    std::cout << track << " seed " << seed << ": crash at " << static_cast<double>(now) << " s\n";
                    for (std::size_t i = 0; i < before.size(); ++i) {
                        std::cout << "  " << (static_cast<double>(before.size() - i) * 0.05) << " s before:\n" << before[i];
                    }
                    std::cout << "  at the crash:\n" << Describe(*race);
                }
                break;
            }
        }
        // After a break, frame is the step that ended the race, so frame + 1 steps have passed.
        // When the loop runs out, frame already equals frames and the sum is one step too long:
        // for 60 s it gives 60.017, which the limit cuts back to 60.
        run.seconds = std::min(limit, static_cast<float>(frame + 1) * kDt);
        if (run.crashed) {
            // The score counts what braking cars still pass: play on until all stopped.
            for (int f = 0; f < static_cast<int>((game::Game::CrashWait + game::Game::StopWaitLimit) / kDt); ++f) {
                // The instance is fetched anew for each step, since the race may be gone after the
                // one before. run.seconds is already fixed, so this extra time does not lengthen
                // the race.
                const game::Game* race = game::Game::Instance();
                if (race == nullptr || !AnyCarReleased(*race)) break;
                world->Step(kDt);
            }
        }
        // Read after the braking phase, so points, coins and stars belong to the final score, and
        // before DestroyAll, while the race still exists. starAt is not touched here, so a star
        // won while braking appears in stars but has no time.
        if (const game::Game* race = game::Game::Instance()) {
            run.points = race->TotalPoints();
            run.coins = race->CalculateCoins();
            if (const game::Track* t = race->GetCurrentTrack()) run.stars = t->GetStars(run.points);
        }
        world->DestroyAll();
    }
    // The block above has closed, so the world is destroyed before its preference store is taken
    // away.
    game::PreferencesManager::SetStore(nullptr);
    return run;
}

// Takes a copy because it sorts. An even count gives the mean of the two middle values: 10, 20, 30
// and 50 give 25. If one of those two is Never, so is the result. An empty list gives 0.
float Median(std::vector<float> v) {
    if (v.empty()) return 0.0f;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 == 1 ? v[n / 2] : 0.5f * (v[n / 2 - 1] + v[n / 2]);
}

std::string Fixed(float v, int decimals = 1) {
    if (v == Never) return "-";
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, static_cast<double>(v));
    return buffer;
}

// Aligns to the right for the number columns. Text wider than the column is kept whole and pushes
// the rest of the line along.
std::string Pad(std::string s, std::size_t width) {
    if (s.size() < width) s.insert(0, width - s.size(), ' ');
    return s;
}

// Aligns to the left, and leaves at least one space after a name that fills the column.
std::string Name(const std::string& s, std::size_t width = 15) {
    return s + std::string(s.size() < width ? width - s.size() : 1, ' ');
}

// All races of one track. alone[i] and driven[i] were both played with seed i + 1, which
// CheckTrack relies on when it walks them side by side.
struct Row {
    std::string id;
    bool practice = false;
    std::vector<Run> alone;
    std::vector<Run> driven;
    float aloneMedian = 0.0f;
    float raceMedian = 0.0f;     // autopilot race length, Never when most survived the limit
    float threeStarsMedian = 0.0f;
    long coinsMedian = 0;
};

Row MakeRow(const std::string& id, bool practice) {
    Row row;
    row.id = id;
    row.practice = practice;
    return row;
}

// Whole numbers go through float as well, so the median of an even number of races can end in .5.
// Callers that cast back to an integer drop that half: 10 and 15 coins give 12.5, stored as 12.
template <typename F>
float MedianOf(const std::vector<Run>& runs, F value) {
    std::vector<float> v;
    for (const Run& r : runs) v.push_back(value(r));
    return Median(v);
}

// The widths here must agree with the header that Balance prints. seed is text so that it can also
// read "median". For a survivor the seconds are the time limit, shown with ">" in front.
void PrintRow(const Row& row, const std::string& seed, const Run& alone, const Run& driven, bool survived) {
    std::cout << Name(row.id) << Pad(seed, 6) << Pad(Fixed(alone.lapsForMaxStars, 0), 5) << " |" << Pad(Fixed(alone.seconds), 7)
              << Pad(std::to_string(alone.points), 7) << Pad(std::to_string(alone.stars), 6) << " |"
              << Pad(Fixed(driven.starAt[0]), 7) << Pad(Fixed(driven.starAt[1]), 7) << Pad(Fixed(driven.starAt[2]), 7)
              << Pad(survived ? std::string(">").append(Fixed(driven.seconds, 0)) : Fixed(driven.seconds), 8) << Pad(std::to_string(driven.points), 7)
              << Pad(std::to_string(driven.coins), 7) << Pad(std::to_string(driven.cars), 5) << Pad(Fixed(driven.gateWait), 6)
              << (row.practice ? "  (practice)" : "") << "\n";
}

// Needs at least one seed, because the first race is read below for the laps that three stars
// take.
void Measure(Row& row, const BalanceSettings& settings) {
    const float driveLimit = settings.autoplayMinutes * 60.0f;
    // Both races use the same seed, so a line of the table compares the autopilot with an
    // untouched race from the same random start.
    for (int s = 1; s <= settings.seeds; ++s) {
        row.alone.push_back(Play(row.id, static_cast<std::uint32_t>(s), false, settings.unattendedLimit, false));
        row.driven.push_back(Play(row.id, static_cast<std::uint32_t>(s), true, driveLimit, settings.explain));
        PrintRow(row, std::to_string(s), row.alone.back(), row.driven.back(), !row.driven.back().crashed);
    }
    row.aloneMedian = MedianOf(row.alone, [](const Run& r) { return r.seconds; });
    // A survivor counts as Never, not as the limit, since its true length is unknown. With five
    // seeds, crashes at 80, 95 and 120 s and two survivors give 120; with three survivors the
    // median is Never.
    row.raceMedian = MedianOf(row.driven, [](const Run& r) { return r.crashed ? r.seconds : Never; });
    row.threeStarsMedian = MedianOf(row.driven, [](const Run& r) { return r.starAt[2]; });
    row.coinsMedian = static_cast<long>(MedianOf(row.driven, [](const Run& r) { return static_cast<float>(r.coins); }));
    // Each column gets its own median, so the summary line need not match any single race.
    Run alone;
    alone.lapsForMaxStars = row.alone.front().lapsForMaxStars;
    alone.seconds = row.aloneMedian;
    alone.points = static_cast<int>(MedianOf(row.alone, [](const Run& r) { return static_cast<float>(r.points); }));
    alone.stars = static_cast<int>(MedianOf(row.alone, [](const Run& r) { return static_cast<float>(r.stars); }));
    Run driven;
    for (std::size_t s = 0; s < 3; ++s) {
        driven.starAt[s] = MedianOf(row.driven, [s](const Run& r) { return r.starAt[s]; });
    }
    // PrintRow needs a finite time to put behind ">", so an endless median is replaced by the
    // limit that was played.
    driven.seconds = row.raceMedian == Never ? driveLimit : row.raceMedian;
    driven.points = static_cast<int>(MedianOf(row.driven, [](const Run& r) { return static_cast<float>(r.points); }));
    driven.coins = row.coinsMedian;
    driven.cars = static_cast<int>(MedianOf(row.driven, [](const Run& r) { return static_cast<float>(r.cars); }));
    driven.gateWait = MedianOf(row.driven, [](const Run& r) { return r.gateWait; });
    PrintRow(row, "median", alone, driven, row.raceMedian == Never);
    // Flushed so that a track's lines show as soon as it is measured, while the next one is still
    // running.
    std::cout << std::flush;
}

// Rules of one standard track; the race length rules only where the limit lets them show.
void CheckTrack(const Row& row, float driveLimit, std::vector<std::string>& misses) {
    // Half of the points for three stars is already too many: with 40 laps, an untouched race must
    // stay at 19 or below, as 20 is a miss.
    const float half = row.alone.front().lapsForMaxStars * 0.5f;
    for (std::size_t i = 0; i < row.alone.size(); ++i) {
        const std::string seed = row.id + ": seed " + std::to_string(i + 1);
        const Run& alone = row.alone[i];
        const Run& driven = row.driven[i];
        if (!alone.crashed) misses.push_back(seed + " never crashes without touches");
        if (static_cast<float>(alone.points) >= half) {
            misses.push_back(seed + ": " + std::to_string(alone.points) + " points without touches, at least half of " +
                             Fixed(alone.lapsForMaxStars, 0));
        }
        // Short of three stars is a miss only together with a crash. A race that merely reached
        // the time limit might still have got there.
        if (driven.starAt[2] == Never && driven.crashed) {
            misses.push_back(seed + ": the autopilot crashes at " + Fixed(driven.seconds) + " s with " +
                             std::to_string(driven.points) + " points, short of three stars");
        }
        if (driven.gateWait > BalanceTargets::LongestGateWait) {
            misses.push_back(seed + ": a car waits " + Fixed(driven.gateWait) + " s at the start");
        }
    }
    if (row.aloneMedian < BalanceTargets::FastestMedian || row.aloneMedian > BalanceTargets::SlowestMedian) {
        misses.push_back(row.id + ": median first crash " + Fixed(row.aloneMedian) + " s, outside " +
                         Fixed(BalanceTargets::FastestMedian, 0) + "-" + Fixed(BalanceTargets::SlowestMedian, 0) + " s");
    }
    // A median of Never passes this test and the next, because infinity is not below any target.
    if (row.threeStarsMedian < BalanceTargets::ThreeStarsSoonest) {
        misses.push_back(row.id + ": the autopilot has three stars after " + Fixed(row.threeStarsMedian) + " s (median), under " +
                         Fixed(BalanceTargets::ThreeStarsSoonest, 0) + " s");
    }
    if (row.raceMedian < BalanceTargets::ShortestRace) {
        misses.push_back(row.id + ": the autopilot's median race ends after " + Fixed(row.raceMedian) + " s, under " +
                         Fixed(BalanceTargets::ShortestRace, 0) + " s");
    }
    // With a shorter limit, Never would only show that the races were cut off, so the upper bound
    // is left unjudged.
    if (driveLimit >= BalanceTargets::LongestRace && row.raceMedian > BalanceTargets::LongestRace) {
        misses.push_back(row.id + ": the autopilot's median race lasts over " + Fixed(BalanceTargets::LongestRace, 0) + " s");
    }
}

// Compares each track with its neighbour, so the rows must come in catalogue order. Untouched
// races should end sooner from track to track, and three stars should take longer.
void CheckCurve(const std::vector<const Row*>& ordered, std::vector<std::string>& misses) {
    const Row* previous = nullptr;
    for (const Row* row : ordered) {
        // The slack lets a track last a little longer than the one before it. With a factor of
        // 1.1, for example, 22 s may follow 20 s.
        if (previous != nullptr && row->aloneMedian > previous->aloneMedian * BalanceTargets::CurveSlack) {
            misses.push_back(row->id + ": ends later (" + Fixed(row->aloneMedian) + " s) than " + previous->id + " before it (" +
                             Fixed(previous->aloneMedian) + " s)");
        }
        // Tracks without a real three-star time are passed over, since two medians of Never would
        // otherwise count as equal and be reported.
        if (previous != nullptr && row->threeStarsMedian != Never && previous->threeStarsMedian != Never &&
            row->threeStarsMedian <= previous->threeStarsMedian) {
            misses.push_back(row->id + ": three stars after " + Fixed(row->threeStarsMedian) + " s, no later than " + previous->id +
                             " before it (" + Fixed(previous->threeStarsMedian) + " s)");
        }
        previous = row;
    }
    // Small rises within the slack could add up along the list, so the last track must also end
    // strictly sooner than the first.
    if (ordered.size() > 1 && ordered.back()->aloneMedian >= ordered.front()->aloneMedian) {
        misses.push_back(ordered.back()->id + " (last) does not end sooner than " + ordered.front()->id + " (first)");
    }
}

// Feeds prices and the measured median coins to SimulatePacing and prints when each item is
// bought. Without check the same lines are printed, but nothing is added to misses.
void ReportPacing(const game::Catalogue& catalogue, const std::vector<const Row*>& ordered, bool check,
                  std::vector<std::string>& misses) {
    std::vector<PacingItem> tracks;
    std::vector<PacingItem> cars;
    for (const auto& t : catalogue.standardTracks) tracks.push_back({t.id, t.price});
    for (const auto& c : catalogue.cars) cars.push_back({c.id, c.price});
    std::map<std::string, std::int64_t> coins;
    // Keyed by track id, since the simulated player earns the coins of the newest track owned.
    for (const Row* row : ordered) coins[row->id] = row->coinsMedian;
    const Pacing pacing = SimulatePacing(tracks, cars, coins);
    std::cout << "\ngood play (median coins of the autopilot's race on the newest track owned):\n";
    auto print = [&](const char* kind, const std::vector<PacingStep>& steps) {
        for (const PacingStep& s : steps) {
            std::cout << "  " << kind << " " << Name(s.id, 12) << "bought after race " << Pad(std::to_string(s.race), 3) << ", "
                      << Pad(std::to_string(s.races), 3) << " races after the one before\n";
            if (check && (s.races < BalanceTargets::FewestRacesPerItem || s.races > BalanceTargets::MostRacesPerItem)) {
                misses.push_back(std::string(kind) + " " + s.id + ": " + std::to_string(s.races) + " races of good play, outside " +
                                 std::to_string(BalanceTargets::FewestRacesPerItem) + "-" +
                                 std::to_string(BalanceTargets::MostRacesPerItem));
            }
        }
    };
    print("track", pacing.tracks);
    print("car  ", pacing.cars);
    if (check && !pacing.complete) misses.push_back("good play does not buy the whole catalogue");
}

}  // namespace

// Returns 0 when all is well or nothing was to be checked, 1 when templates fail to register or a
// target is missed, and 2 for an unknown track.
int Balance(const BalanceSettings& settings) {
    const game::Catalogue& catalogue = game::Catalogue::Current();
    std::vector<Row> rows;
    auto known = [&](const std::string& id, bool& practice) {
        for (const auto& t : catalogue.standardTracks) {
            // The comma operator sets practice first and then returns true, so practice has a
            // meaning only when the track was found.
            if (t.id == id) return practice = false, true;
        }
        for (const auto& t : catalogue.practiceTracks) {
            if (t.id == id) return practice = true, true;
        }
        return false;
    };
    if (settings.tracks.empty()) {
        for (const auto& t : catalogue.standardTracks) rows.push_back(MakeRow(t.id, false));
        for (const auto& t : catalogue.practiceTracks) rows.push_back(MakeRow(t.id, true));
    } else {
        // Taken by value because a file name is shortened in place. All names are resolved before
        // the first race, so a mistyped one ends the run at once and not after minutes of play.
        for (std::string id : settings.tracks) {
            // A file name stands for its track (content/tracks/star.json -> star).
            if (id.find('/') != std::string::npos || id.ends_with(".json")) id = std::filesystem::path(id).stem().string();
            bool practice = false;
            if (!known(id, practice)) {
                std::cerr << "unknown track '" << id << "'; tracks:";
                for (const auto& t : catalogue.standardTracks) std::cerr << " " << t.id;
                for (const auto& t : catalogue.practiceTracks) std::cerr << " " << t.id;
                std::cerr << "\n";
                return 2;
            }
            rows.push_back(MakeRow(id, practice));
        }
    }
    // Done once ahead of all races, since Play loads the scene but does not register templates
    // itself.
    if (const auto errors = game::GameScene::RegisterTemplates(); !errors.empty()) {
        for (const auto& e : errors) std::cerr << e << "\n";
        return 1;
    }

    // Saves of the races (coins, scores) go to a folder of their own, never the player's.
    std::mt19937_64 name(std::random_device{}());
    // The random number, below a billion, makes it unlikely that two runs at the same time share a
    // folder, which matters because the folder is deleted at the end.
    const std::filesystem::path scratch =
        std::filesystem::temp_directory_path() / ("laneloop-balance-" + std::to_string(name() % 1000000000ULL));
    std::filesystem::create_directories(scratch);
    engine::Paths::SetDataDir(scratch);
    // There is no window to take a size from, so a portrait screen is set by hand before the first
    // scene is built.
    engine::Screen::SetSize(1080, 1920);

    const float driveLimit = settings.autoplayMinutes * 60.0f;
    std::cout << "                          | no touches           | autopilot (up to " << Fixed(settings.autoplayMinutes, 1)
              << " min)\n"
              << "track           seed    L |      s points stars |    1*     2*     3*   crash points  coins cars  gate\n";
    for (Row& row : rows) Measure(row, settings);
    // Removed only after the last race, as all of them share this folder.
    std::filesystem::remove_all(scratch);
    engine::Paths::SetDataDir({});

    // The difficulty curve and the pacing run in catalogue order, whatever order the tracks were named in.
    std::vector<const Row*> ordered;
    // The pointers refer to elements of rows, so rows must not grow from here on. Practice tracks
    // are not collected, which keeps them in the table but out of the checks below.
    for (const auto& t : catalogue.standardTracks) {
        for (const Row& row : rows) {
            if (row.id == t.id) ordered.push_back(&row);
        }
    }
    std::vector<std::string> misses;
    // Coins of races cut short say nothing about pacing: judged only on full-length races.
    if (ordered.size() == catalogue.standardTracks.size()) {
        // Reached only when the number of rows collected equals that of the standard tracks, as
        // the simulation needs coins for the tracks it buys. A short time limit turns off the
        // judging, not the printout.
        ReportPacing(catalogue, ordered, settings.check && driveLimit >= BalanceTargets::LongestRace, misses);
    }
    // The table and the pacing are printed by now, so a run without check ends here with success,
    // whatever the numbers say.
    if (!settings.check) return 0;
    for (const Row* row : ordered) CheckTrack(*row, driveLimit, misses);
    CheckCurve(ordered, misses);
    for (const auto& m : misses) std::cerr << "balance: " << m << "\n";
    return misses.empty() ? 0 : 1;
}

}  // namespace tools
