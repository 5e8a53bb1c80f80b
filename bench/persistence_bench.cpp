// Save and load of a large game state (200 tracks, 50 cars), a load at the
// save-file size bound, and the main thread's share of a background save.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <random>

#include "game/core/Dev.h"
#include "game/persistence/Crypto.h"
#include "game/persistence/DataManager.h"
#include "game/persistence/Serializer.h"
#include "game/persistence/Storage.h"

namespace {

using game::GameState;

GameState LargeState() {
    GameState state;
    state.InstallationId = "AbCdEfGhIj";
    state.Coins = 123456;
    for (int i = 0; i < 200; ++i) {
        state.Tracks.push_back({"track-" + std::to_string(i), 1000 + i * 7, i % 37});
    }
    for (int i = 0; i < 50; ++i) state.Cars.push_back("car-" + std::to_string(i));
    state.RewardedVideosWatchedDate = game::DateTime::Today();
    state.RewardedVideosWatchedTotal = 3;
    state.CloudSaveFingerprint = "qZk+NkcGgWq6PiVxeFDCbJzQ2J0=";
    return state;
}

// A scratch data directory with the benchmark key, removed afterwards.
class Scratch {
public:
    Scratch() {
        dir_ = std::filesystem::temp_directory_path() / ("laneloop-bench-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(dir_);
        game::Storage::SetDataPath(dir_);
        game::Crypto::SetAesSecretKey(std::string("BenchmarkKey-001"));
        game::Dev::SetSinkForTests([](engine::LogLevel, std::string_view) {});
        game::DataManager::ResetForTests();
    }
    ~Scratch() {
        game::DataManager::ResetForTests();
        game::Dev::SetSinkForTests(nullptr);
        game::Storage::SetDataPath({});
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

private:
    std::filesystem::path dir_;
};

// Serialize + encrypt, no file (the bytes of one save).
void BM_GameStateBuildBytes(benchmark::State& st) {
    Scratch scratch;
    const GameState state = LargeState();
    for (auto _ : st) benchmark::DoNotOptimize(game::Serializer::Serialize(state, true));
    st.counters["bytes"] = static_cast<double>(game::Serializer::Serialize(state, true).size());
}
BENCHMARK(BM_GameStateBuildBytes)->Unit(benchmark::kMicrosecond);

// A whole save: bytes, temp file, fsync, rotation, rename, directory fsync.
void BM_GameStateSave(benchmark::State& st) {
    Scratch scratch;
    const GameState state = LargeState();
    for (auto _ : st) game::Storage::Save(game::DataManager::FileName, state, true);
}
BENCHMARK(BM_GameStateSave)->Unit(benchmark::kMicrosecond);

// A whole load: read, decrypt, parse.
void BM_GameStateLoad(benchmark::State& st) {
    Scratch scratch;
    game::Storage::Save(game::DataManager::FileName, LargeState(), true);
    for (auto _ : st) benchmark::DoNotOptimize(game::Storage::Load<GameState>(game::DataManager::FileName, false));
}
BENCHMARK(BM_GameStateLoad)->Unit(benchmark::kMicrosecond);

// A save right at the size bound, of the smallest items (the most nodes per
// byte, so the most memory). maxrss_MB is the process's peak, benchmark included.
void BM_GameStateLoadAtTheSizeBound(benchmark::State& st) {
    Scratch scratch;
    GameState state;
    state.Cars.push_back("c");
    const std::size_t one = game::Serializer::ToXml(state).size();
    state.Cars.push_back("c");
    const std::size_t perCar = game::Serializer::ToXml(state).size() - one;
    state.Cars.resize((game::Storage::MaxFileSize - 64 - one) / perCar + 1, "c");
    game::Storage::Save(game::DataManager::FileName, state, true);
    for (auto _ : st) benchmark::DoNotOptimize(game::Storage::Load<GameState>(game::DataManager::FileName, false));
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    st.counters["bytes"] = static_cast<double>(std::filesystem::file_size(game::Storage::PathOf(game::DataManager::FileName)));
    st.counters["maxrss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_GameStateLoadAtTheSizeBound)->Unit(benchmark::kMillisecond);

// What SaveDataAsync costs the calling thread: building the bytes and queuing
// the write. Timed by hand around the call; the write is waited for outside.
void BM_SaveDataAsyncMainThread(benchmark::State& st) {
    Scratch scratch;
    const GameState state = LargeState();
    for (const auto& t : state.Tracks) game::DataManager::SetTrackScore(*t.Id, t.Score);
    for (const auto& c : state.Cars) game::DataManager::AddCar(c);
    int coins = 0;
    for (auto _ : st) {
        game::DataManager::SetCoins(++coins);
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(game::DataManager::SaveDataAsync());
        const auto stop = std::chrono::steady_clock::now();
        st.SetIterationTime(std::chrono::duration<double>(stop - start).count());
        game::DataManager::WaitForSaves();
    }
}
BENCHMARK(BM_SaveDataAsyncMainThread)->UseManualTime()->Unit(benchmark::kMicrosecond);


}  // namespace

namespace {

// The two halves of building the bytes.
void BM_GameStateToXml(benchmark::State& st) {
    const GameState state = LargeState();
    for (auto _ : st) benchmark::DoNotOptimize(game::Serializer::ToXml(state));
}
BENCHMARK(BM_GameStateToXml)->Unit(benchmark::kMicrosecond);

void BM_GameStateEncrypt(benchmark::State& st) {
    Scratch scratch;
    const std::string xml = game::Serializer::ToXml(LargeState());
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size());
    for (auto _ : st) benchmark::DoNotOptimize(game::Crypto::Encrypt(bytes));
}
BENCHMARK(BM_GameStateEncrypt)->Unit(benchmark::kMicrosecond);

}  // namespace
