// Track creation cost: reading a track file and sampling its lanes into points,
// for the largest shipped track (by total lane length).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/race/CarMotion.h"
#include "game/race/LaneNetwork.h"
#include "game/race/TrackGeometry.h"
#include "game/race/TrackLoader.h"

namespace {

struct Largest {
    std::string text;
    std::string name;
    game::TrackData track;
};

const Largest& LargestTrack() {
    static const Largest largest = [] {
        Largest best;
        float bestLength = -1.0f;
        for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(LANELOOP_BENCH_CONTENT_DIR) / "tracks")) {
            if (e.path().extension() != ".json") continue;
            game::TrackLoadResult r = game::LoadTrackFile(e.path());
            if (!r) continue;
            float length = 0.0f;
            for (const auto& lane : game::SampleTrack(*r.track).lanes) length += lane.length;
            if (length > bestLength) {
                bestLength = length;
                std::ifstream in(e.path());
                std::ostringstream s;
                s << in.rdbuf();
                best = {s.str(), e.path().filename().string(), std::move(*r.track)};
            }
        }
        return best;
    }();
    return largest;
}

void BM_TrackSampling(benchmark::State& state) {
    const Largest& t = LargestTrack();
    state.SetLabel(t.name);
    for (auto _ : state) {
        game::TrackGeometry g = game::SampleTrack(t.track, 0.8f, 0.45f);
        benchmark::DoNotOptimize(g);
    }
}
BENCHMARK(BM_TrackSampling)->Unit(benchmark::kMicrosecond);

void BM_TrackParseAndSampling(benchmark::State& state) {
    const Largest& t = LargestTrack();
    state.SetLabel(t.name);
    for (auto _ : state) {
        game::TrackLoadResult r = game::ParseTrack(t.text, t.name);
        game::TrackGeometry g = game::SampleTrack(*r.track);
        benchmark::DoNotOptimize(g);
    }
}
BENCHMARK(BM_TrackParseAndSampling)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// Per-frame motion of six released cars on the largest track (no physics, no transforms).
void BM_SixCarsMotionFrame(benchmark::State& state) {
    const Largest& t = LargestTrack();
    const game::TrackGeometry geometry = game::SampleTrack(t.track);
    game::LaneNetwork network = game::BuildLaneNetwork(t.track, geometry);
    std::vector<game::CarMotion> cars(6);
    for (std::size_t i = 0; i < cars.size(); ++i) {
        cars[i].Position(network.start);
        cars[i].Release();
        // Spread them out along the lanes.
        for (std::size_t f = 0; f < i * 150; ++f) cars[i].Update(1.0f / 60.0f);
    }
    state.SetLabel(t.name);
    for (auto _ : state) {
        for (game::CarMotion& car : cars) car.Update(1.0f / 60.0f);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SixCarsMotionFrame)->Unit(benchmark::kNanosecond);

}  // namespace
