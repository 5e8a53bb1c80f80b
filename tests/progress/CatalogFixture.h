/*
 * Gives each test its own process-wide services and a small catalogue built in memory, with no
 * content files read. SetUp points storage, paths, key, preferences and log sink at test-owned
 * values before it installs the catalogue; TearDown destroys the world first and deletes the
 * directory last. Tests swap the catalogue with UseCatalogue, reach its items by index, and check
 * results through Spent and Logged.
 */
#pragma once
// A small catalogue of our own per test, a fresh game state in a temporary
// data directory, preferences in memory, a world for the components, and a
// recorder of the coins purchases take.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Paths.h"
#include "engine/services/MemoryPreferenceStore.h"
#include "game/core/Dev.h"
#include "game/persistence/Crypto.h"
#include "game/persistence/DataManager.h"
#include "game/persistence/PreferencesManager.h"
#include "game/persistence/Storage.h"
#include "game/progress/Catalogue.h"
#include "game/progress/Purchases.h"
#include "tests/support/WorldFixture.h"

namespace testing_catalog {

// The process id and a random number keep parallel test processes and successive tests apart. The
// caller must remove the directory.
inline std::filesystem::path MakeTempDir() {
    std::random_device rd;
    auto dir = std::filesystem::temp_directory_path() /
               ("laneloop-catalog-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
    std::filesystem::create_directories(dir);
    return dir;
}

inline game::Track MakeTrack(const std::string& id, std::int32_t price, float lapsForMaxStars = 50.0f) {
    game::Track t;
    t.id = id;
    t.name = id;
    t.price = price;
    t.lapsForMaxStars = lapsForMaxStars;
    return t;
}

inline game::Car MakeCar(const std::string& id, std::int32_t price) {
    game::Car c;
    c.id = id;
    c.name = id;
    c.price = price;
    return c;
}

class CatalogTest : public testsupport::WorldTest {
protected:
    void SetUp() override {
        dir_ = MakeTempDir();
        game::Storage::SetDataPath(dir_);
        engine::Paths::SetDataDir(dir_);
        game::Crypto::SetAesSecretKey(std::string("TestKey-16-chars"));
        game::DataManager::ResetForTests();
        game::PreferencesManager::SetStore(std::make_unique<engine::MemoryPreferenceStore>());
        // The sink captures this fixture, so TearDown must take it off before the fixture is
        // destroyed.
        game::Dev::SetSinkForTests([this](engine::LogLevel, std::string_view text) { log_.emplace_back(text); });
        // Prices rise within each list and begin at 0, so a test can find free, affordable and too
        // dear items by index.
        UseCatalogue({MakeTrack("free", 0), MakeTrack("cheap", 200), MakeTrack("dear", 500)},
                     {MakeTrack("practice", 0)},
                     {MakeCar("free-a", 0), MakeCar("free-b", 0), MakeCar("priced", 300), MakeCar("pricier", 900)});
    }
    void TearDown() override {
        world.DestroyAll();
        game::Catalogue::SetCurrent(nullptr);
        // A save still running could write into the directory while it is being deleted, so this
        // comes before the path is cleared and the files go.
        game::DataManager::WaitForSaves();
        game::DataManager::ResetForTests();
        game::PreferencesManager::SetStore(nullptr);
        game::Dev::SetSinkForTests(nullptr);
        game::Crypto::SetAesSecretKey(std::nullopt);
        game::Storage::SetDataPath({});
        engine::Paths::SetDataDir({});
        // With an error code, remove_all reports a failed deletion without throwing out of
        // TearDown.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    void UseCatalogue(std::vector<game::Track> standard, std::vector<game::Track> practice, std::vector<game::Car> cars) {
        auto c = std::make_shared<game::Catalogue>();
        c->standardTracks = std::move(standard);
        c->practiceTracks = std::move(practice);
        c->cars = std::move(cars);
        game::Catalogue::SetCurrent(c);
        // The fixture keeps its own share, so references from the accessors below hold until the
        // next UseCatalogue call.
        catalogue_ = c;
    }

    // An index past the end throws from at(), which fails the test instead of reading stray
    // memory.
    [[nodiscard]] const game::Track& StandardTrack(std::size_t i) const { return catalogue_->standardTracks.at(i); }
    [[nodiscard]] const game::Track& PracticeTrack(std::size_t i) const { return catalogue_->practiceTracks.at(i); }
    [[nodiscard]] const game::Car& CarAt(std::size_t i) const { return catalogue_->cars.at(i); }

    // The coins a purchase took from an ample balance.
    template <typename Buy>
    std::int64_t Spent(Buy&& buy) {
        constexpr std::int32_t ample = 1'000'000;
        game::DataManager::SetCoins(ample);
        buy();
        // A purchase of 200 leaves 999'800 and gives 200; a refused one gives 0.
        return ample - std::int64_t{game::DataManager::Coins()};
    }

    // Compares whole lines, not parts of them.
    [[nodiscard]] bool Logged(const std::string& text) const {
        for (const auto& line : log_) {
            if (line == text) return true;
        }
        return false;
    }

    std::filesystem::path dir_;
    std::shared_ptr<const game::Catalogue> catalogue_;
    std::vector<std::string> log_;
};

}  // namespace testing_catalog
