// Taking a cloud version on the main thread: decoding a 200-track payload,
// checking that the local data did not move, merging it into the progress,
// storing the fingerprint and building the background save's bytes — all
// that a sync's answer costs the frame it arrives in (the manager's UpdateData).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Paths.h"
#include "engine/core/World.h"
#include "engine/core/GameObject.h"
#include "engine/services/MemoryPreferenceStore.h"
#include "game/cloud/CloudSaveData.h"
#include "game/cloud/CloudSaveManager.h"
#include "game/cloud/CloudSaveMerge.h"
#include "game/persistence/Crypto.h"
#include "game/persistence/DataManager.h"
#include "game/persistence/PreferencesManager.h"
#include "game/persistence/Storage.h"
#include "game/progress/Catalogue.h"

namespace {

std::shared_ptr<const game::Catalogue> Catalogue200() {
    auto c = std::make_shared<game::Catalogue>();
    for (int i = 0; i < 200; ++i) {
        game::Track t;
        t.id = "track-" + std::to_string(i);
        t.price = i == 0 ? 0 : 100 * i;
        c->standardTracks.push_back(t);
    }
    for (int i = 0; i < 50; ++i) {
        game::Car car;
        car.id = "car-" + std::to_string(i);
        car.price = i == 0 ? 0 : 50 * i;
        c->cars.push_back(car);
    }
    return c;
}

void BM_CloudMergeApply200Tracks(benchmark::State& st) {
    game::Crypto::SetAesSecretKey(std::string("BenchmarkKey-001"));
    const auto dir = std::filesystem::temp_directory_path() / ("laneloop-merge-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    engine::Paths::SetDataDir(dir);
    game::Storage::SetDataPath(dir);
    game::DataManager::ResetForTests();
    game::PreferencesManager::SetStore(std::make_unique<engine::MemoryPreferenceStore>());
    game::Catalogue::SetCurrent(Catalogue200());
    engine::World world;
    auto& object = engine::GameObject::Create("Cloud");
    auto& manager = object.AddComponent<game::CloudSaveManager>();
    world.Step(1.0f / 60.0f);

    // The cloud holds every track and car, with scores; the device has the first half.
    game::CloudSaveData cloud;
    cloud.Coins = 123456;
    cloud.Tracks.emplace();
    cloud.Cars.emplace();
    for (int i = 0; i < 200; ++i) cloud.Tracks->push_back({"track-" + std::to_string(i), 1000 + i * 7, i % 37});
    for (int i = 0; i < 50; ++i) cloud.Cars->push_back({"car-" + std::to_string(i), i % 3 == 0});
    const game::Snapshot snapshot(cloud.ToBytes(), std::string("fingerprint"));
    const auto localHalf = [] {
        for (int i = 0; i < 100; ++i) game::DataManager::AddTrack("track-" + std::to_string(i));
        game::DataManager::SetCoins(500);
    };
    for (auto _ : st) {
        st.PauseTiming();
        game::DataManager::WaitForSaves();
        game::DataManager::Clear();
        localHalf();
        st.ResumeTiming();
        // The manager compares the local payload with the one its sync started
        // from; without a sync here, the same work is done in the open.
        benchmark::DoNotOptimize(manager.CreateSnapshot().DataEquals(snapshot.Data));
        benchmark::DoNotOptimize(manager.UpdateData(snapshot));
    }
    game::DataManager::WaitForSaves();
    engine::GameObject::Destroy(object);
    world.Step(1.0f / 60.0f);
    game::Catalogue::SetCurrent(nullptr);
    game::DataManager::ResetForTests();
    game::PreferencesManager::SetStore(nullptr);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_CloudMergeApply200Tracks)->Unit(benchmark::kMicrosecond);

}  // namespace
