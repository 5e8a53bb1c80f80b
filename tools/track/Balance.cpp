#include "tools/track/Balance.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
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
#include "game/race/track/LaneState.h"
#include "game/scenes/GameScene.h"

namespace tools {

namespace {

constexpr float kDt = 1.0f / 60.0f;

struct Run {
    float seconds = 0.0f;  // race time when it ended, or the limit
    bool crashed = false;
    int cars = 0;          // most cars released at once
    int points = 0;
};

// One race of the real scene without a renderer: physics, input (the
// autopilot's fingers go through it), interface and animators.
std::string Describe(const game::Game& race) {
    std::string text;
    for (const game::CarPrefab* car : race.Cars()) {
        const game::CarMotion& m = car->Motion();
        char line[160];
        const engine::Vec2 p = car->transform().Position();
        std::snprintf(line, sizeof line, "    %-8s lane %d at %6.1f (%5.2f, %5.2f) speed %5.1f %s%s\n", car->gameObject().Name().c_str(),
                      m.Lane() != nullptr ? m.Lane()->index : -1, static_cast<double>(m.Progress()), static_cast<double>(p.x),
                      static_cast<double>(p.y), static_cast<double>(m.Speed()), m.Accelerating() ? "free" : "held",
                      m.NextLane() != nullptr ? (" next " + std::to_string(m.NextLane()->index)).c_str() : "");
        text += line;
    }
    return text;
}

Run Play(const std::string& track, std::uint32_t seed, bool autoplay, float limit, bool explain) {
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
        const long frames = static_cast<long>(limit / kDt + 0.5f);
        long frame = 0;
        std::vector<std::string> before;  // the last second, for explain
        for (; frame < frames; ++frame) {
            world->Step(kDt);
            const game::Game* race = game::Game::Instance();
            if (race == nullptr) break;
            run.cars = std::max(run.cars, race->CarsCount());
            if (explain && frame % 3 == 0) {
                before.push_back(Describe(*race));
                if (before.size() > 8) before.erase(before.begin());
            }
            if (race->IsGameOver()) {
                run.crashed = true;
                if (explain) {
                    std::cout << track << " seed " << seed << ": crash at " << static_cast<double>(static_cast<float>(frame + 1) * kDt) << " s\n";
                    for (std::size_t i = 0; i < before.size(); ++i) {
                        std::cout << "  " << (static_cast<double>(before.size() - i) * 0.05) << " s before:\n" << before[i];
                    }
                    std::cout << "  at the crash:\n" << Describe(*race);
                }
                break;
            }
        }
        run.seconds = static_cast<float>(frame + 1) * kDt;
        if (const game::Game* race = game::Game::Instance()) run.points = race->TotalPoints();
        world->DestroyAll();
    }
    game::PreferencesManager::SetStore(nullptr);
    return run;
}

float Median(std::vector<float> v) {
    if (v.empty()) return 0.0f;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 == 1 ? v[n / 2] : 0.5f * (v[n / 2 - 1] + v[n / 2]);
}

std::string Fixed(float v, int decimals = 1) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, static_cast<double>(v));
    return buffer;
}

std::string Pad(std::string s, std::size_t width) {
    if (s.size() < width) s.insert(0, width - s.size(), ' ');
    return s;
}

struct Row {
    std::string id;
    bool practice = false;
    std::vector<Run> alone;
    std::vector<Run> driven;
    float aloneMedian = 0.0f;
};

}  // namespace

int Balance(const BalanceSettings& settings) {
    const game::Catalogue& catalogue = game::Catalogue::Current();
    std::vector<Row> rows;
    auto known = [&](const std::string& id, bool& practice) {
        for (const auto& t : catalogue.standardTracks) {
            if (t.id == id) return practice = false, true;
        }
        for (const auto& t : catalogue.practiceTracks) {
            if (t.id == id) return practice = true, true;
        }
        return false;
    };
    if (settings.tracks.empty()) {
        for (const auto& t : catalogue.standardTracks) rows.push_back({t.id, false, {}, {}, 0.0f});
        for (const auto& t : catalogue.practiceTracks) rows.push_back({t.id, true, {}, {}, 0.0f});
    } else {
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
            rows.push_back({id, practice, {}, {}, 0.0f});
        }
    }
    if (const auto errors = game::GameScene::RegisterTemplates(); !errors.empty()) {
        for (const auto& e : errors) std::cerr << e << "\n";
        return 1;
    }

    // Saves of the races (coins, scores) go to a folder of their own, never the player's.
    std::mt19937_64 name(std::random_device{}());
    const std::filesystem::path scratch =
        std::filesystem::temp_directory_path() / ("laneloop-balance-" + std::to_string(name() % 1000000000ULL));
    std::filesystem::create_directories(scratch);
    engine::Paths::SetDataDir(scratch);
    engine::Screen::SetSize(1080, 1920);

    const float driveLimit = settings.autoplayMinutes * 60.0f;
    std::cout << "track            no touches: first crash s       autoplay (" << Fixed(settings.autoplayMinutes, 1)
              << " min, " << settings.seeds << " seeds)\n"
              << "                 median    min    max  ended    survived   min s  cars  points/min\n";
    for (Row& row : rows) {
        for (int s = 1; s <= settings.seeds; ++s) {
            row.alone.push_back(Play(row.id, static_cast<std::uint32_t>(s), false, settings.unattendedLimit, false));
            row.driven.push_back(Play(row.id, static_cast<std::uint32_t>(s), true, driveLimit, settings.explain));
        }
        std::vector<float> times;
        int ended = 0;
        for (const Run& r : row.alone) {
            times.push_back(r.seconds);
            ended += r.crashed ? 1 : 0;
        }
        row.aloneMedian = Median(times);
        int survived = 0;
        int cars = 1 << 20;
        float shortest = driveLimit;
        float points = 0.0f;
        float minutes = 0.0f;
        for (const Run& r : row.driven) {
            survived += r.crashed ? 0 : 1;
            cars = std::min(cars, r.cars);
            shortest = std::min(shortest, r.seconds);
            points += static_cast<float>(r.points);
            minutes += r.seconds / 60.0f;
        }
        std::cout << row.id << std::string(row.id.size() < 16 ? 16 - row.id.size() : 1, ' ') << Pad(Fixed(row.aloneMedian), 7)
                  << Pad(Fixed(*std::min_element(times.begin(), times.end())), 7)
                  << Pad(Fixed(*std::max_element(times.begin(), times.end())), 7) << Pad(std::to_string(ended) + "/" +
                  std::to_string(settings.seeds), 7) << Pad(std::to_string(survived) + "/" + std::to_string(settings.seeds), 12)
                  << Pad(Fixed(shortest), 8) << Pad(std::to_string(cars), 6)
                  << Pad(Fixed(minutes > 0.0f ? points / minutes : 0.0f), 12) << (row.practice ? "  (practice)" : "") << "\n"
                  << std::flush;
    }
    std::filesystem::remove_all(scratch);
    engine::Paths::SetDataDir({});
    if (!settings.check) return 0;

    std::vector<std::string> misses;
    // The difficulty curve runs in catalogue order, whatever order the tracks were named in.
    std::vector<const Row*> ordered;
    for (const auto& t : catalogue.standardTracks) {
        for (const Row& row : rows) {
            if (row.id == t.id) ordered.push_back(&row);
        }
    }
    const Row* previous = nullptr;
    const Row* first = nullptr;
    for (const Row* each : ordered) {
        const Row& row = *each;
        if (row.practice) continue;
        for (std::size_t i = 0; i < row.alone.size(); ++i) {
            if (!row.alone[i].crashed) misses.push_back(row.id + ": seed " + std::to_string(i + 1) + " never crashes without touches");
            if (!row.driven[i].crashed) continue;
            misses.push_back(row.id + ": seed " + std::to_string(i + 1) + " crashes under the autopilot at " +
                             Fixed(row.driven[i].seconds) + " s");
        }
        if (row.aloneMedian < BalanceTargets::FastestMedian || row.aloneMedian > BalanceTargets::SlowestMedian) {
            misses.push_back(row.id + ": median first crash " + Fixed(row.aloneMedian) + " s, outside " +
                             Fixed(BalanceTargets::FastestMedian, 0) + "-" + Fixed(BalanceTargets::SlowestMedian, 0) + " s");
        }
        if (previous != nullptr && row.aloneMedian > previous->aloneMedian * BalanceTargets::CurveSlack) {
            misses.push_back(row.id + ": ends later (" + Fixed(row.aloneMedian) + " s) than " + previous->id + " before it (" +
                             Fixed(previous->aloneMedian) + " s)");
        }
        if (first == nullptr) first = &row;
        previous = &row;
    }
    if (first != nullptr && previous != first && previous->aloneMedian >= first->aloneMedian) {
        misses.push_back(previous->id + " (last) does not end sooner than " + first->id + " (first)");
    }
    for (const auto& m : misses) std::cerr << "balance: " << m << "\n";
    return misses.empty() ? 0 : 1;
}

}  // namespace tools
