// The main thread's share of the hosted services: tuning-value reads with
// remote values active, and analytics events handed to the background
// sender. Also the sender's CPU time while it has nothing to do.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "engine/core/Paths.h"
#include "game/core/Deployment.h"
#include "game/core/Dev.h"
#include "game/persistence/Crypto.h"
#include "game/persistence/DataManager.h"
#include "game/persistence/PreferencesManager.h"
#include "game/persistence/Storage.h"
#include "game/services/Analytics.h"
#include "game/services/Config.h"
#include "game/services/FirebaseHelper.h"
#include "game/services/HostedServices.h"
#include "game/services/MainThread.h"
#include "game/services/PrivacyAnswers.h"
#include "game/services/RemoteConfig.h"
#include "engine/services/MemoryPreferenceStore.h"
#include "platform/appservices/AnalyticsService.h"
#include "platform/appservices/SdkWorker.h"

namespace {

// Services started on a scratch data folder with tuned values and collection allowed.
class Started {
public:
    // Order matters: folders, stores and settings are in place before a service starts, and each
    // asynchronous start is settled before the next step relies on it.
    explicit Started(const std::string& analyticsUrl = {}) {
        dir_ = std::filesystem::temp_directory_path() / ("laneloop-bench-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(dir_);
        engine::Paths::SetDataDir(dir_);
        game::Storage::SetDataPath(dir_);
        game::Crypto::SetAesSecretKey(std::string("BenchmarkKey-001"));
        game::Dev::SetSinkForTests([](engine::LogLevel, std::string_view) {});
        game::DataManager::ResetForTests();
        game::PreferencesManager::SetStore(std::make_unique<engine::MemoryPreferenceStore>());
        // The temporary stream closes at the end of this statement, so the file is complete on
        // disk before the remote configuration is started.
        std::ofstream(dir_ / "tuning.json") << R"({"COINS_MULTIPLIER": 7, "AD_NETWORKS": "admob|unity"})";
        // Works on a copy of the current settings and replaces two fields; the rest stay as
        // deployed. With the default argument the analytics address is empty.
        game::DeploymentSettings settings = game::Deployment::Settings();
        settings.RemoteConfigUrl = (dir_ / "tuning.json").string();
        settings.AnalyticsUrl = analyticsUrl;
        game::Deployment::SetForTests(settings);
        answers.emplace(true, false);
        game::FirebaseHelper::InitializeAsync(nullptr);
        Settle();
        game::RemoteConfig::InitializeAsync(nullptr);
        Settle();
        game::Analytics::Initialize();
    }
    // The services are reset first, while their folder, settings and answers still exist. The
    // folder goes last, and the error code keeps a failed removal from throwing out of the
    // destructor.
    ~Started() {
        game::HostedServices::ResetForTests();
        game::Deployment::ResetForTests();
        game::DataManager::ResetForTests();
        game::PreferencesManager::SetStore(nullptr);
        game::Dev::SetSinkForTests(nullptr);
        game::Storage::SetDataPath({});
        engine::Paths::SetDataDir({});
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    // A copy would reset the global services and delete the same folder a second time.
    Started(const Started&) = delete;
    Started& operator=(const Started&) = delete;

private:
    // Worker jobs and main-thread callbacks can queue each other, so one wait may not be enough.
    // Three rounds follow a chain of up to three such hand-offs.
    static void Settle() {
        for (int i = 0; i < 3; ++i) {
            platform::SdkWorker::WaitIdle();
            game::MainThread::Drain();
        }
    }
    std::filesystem::path dir_;
    std::optional<game::FixedPrivacyAnswers> answers;
};

void BM_ConfigGetCoinsMultiplier(benchmark::State& st) {
    Started services;
    // DoNotOptimize keeps the compiler from dropping a read whose result is unused.
    for (auto _ : st) benchmark::DoNotOptimize(game::Config::GetCoinsMultiplier());
}
BENCHMARK(BM_ConfigGetCoinsMultiplier);

void BM_ConfigGetAdNetworks(benchmark::State& st) {
    Started services;
    for (auto _ : st) benchmark::DoNotOptimize(game::Config::GetAdNetworks());
}
BENCHMARK(BM_ConfigGetAdNetworks);

// The main thread's cost of one event; the writing happens on the sender.
void BM_AnalyticsLevelFinished(benchmark::State& st) {
    Started services;
    for (auto _ : st) {
        game::Analytics::LevelFinished("ribbon", 42, 210, 95, 4);
        game::Analytics::CoinsEarned(210);
    }
    // Two events per iteration: 1000 iterations count as 2000 items, while the reported time per
    // iteration covers both calls.
    st.SetItemsProcessed(st.iterations() * 2);
    // Outside the timed loop, and before the destructor of the rig resets the services.
    game::HostedServices::Analytics()->Flush();
}
BENCHMARK(BM_AnalyticsLevelFinished);

void BM_AnalyticsRewardedVideoWatched(benchmark::State& st) {
    Started services;
    for (auto _ : st) game::Analytics::RewardedVideoWatched("LosePopup");
    game::HostedServices::Analytics()->Flush();
}
BENCHMARK(BM_AnalyticsRewardedVideoWatched);

// User plus system time of the whole process, so background threads count too. For example, 1 s +
// 300000 us user and 1 s + 200000 us system give 2.5.
double ProcessCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The sender with an address but nothing queued: the process's CPU time over half a second of idling.
void BM_AnalyticsSenderIdleCpu(benchmark::State& st) {
    Started services("https://collect.example.invalid/events");
    game::HostedServices::Analytics()->Flush();
    double cpu = 0;
    for (auto _ : st) {
        const double before = ProcessCpuSeconds();
        // The sleeping thread uses next to no CPU time, so the difference comes mostly from the
        // other threads.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        cpu = ProcessCpuSeconds() - before;
    }
    // Scaled to one second of idling: 0.002 s of CPU time gives 2 ms / 0.5 = 4. The divisor must
    // match the sleep above.
    st.counters["idle_cpu_ms_per_s"] = cpu * 1000.0 / 0.5;
}
// A fixed count, because the library sizes its runs by the main thread's CPU time, which sleeping
// hardly advances, and would otherwise repeat the half second many times.
BENCHMARK(BM_AnalyticsSenderIdleCpu)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
