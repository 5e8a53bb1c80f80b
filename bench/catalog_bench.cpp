// Catalogue cost: loading the catalogue file with every track and car it
// names, and painting its pictures (each track's image and thumbnail, each
// car's image) from nothing, as the first menu of a launch does.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "game/data/TrackGeometry.h"
#include "game/progress/Catalogue.h"
#include "game/progress/CataloguePictures.h"

namespace {

const std::filesystem::path& Content() {
    static const std::filesystem::path dir(LANELOOP_BENCH_CONTENT_DIR);
    return dir;
}

void BM_CatalogueLoad(benchmark::State& state) {
    for (auto _ : state) {
        auto loaded = game::Catalogue::Load(Content());
        benchmark::DoNotOptimize(loaded.catalogue);
    }
}
BENCHMARK(BM_CatalogueLoad)->Unit(benchmark::kMillisecond);

// Every picture of a freshly loaded catalogue (the load itself is not timed).
void BM_CataloguePaintAll(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto loaded = game::Catalogue::Load(Content());
        state.ResumeTiming();
        loaded.catalogue->PaintAllPictures();
    }
}
BENCHMARK(BM_CataloguePaintAll)->Unit(benchmark::kMillisecond);

// One track's image (its thumbnail is averaged from it), per shipped track.
void BM_CataloguePaintTrack(benchmark::State& state) {
    const auto loaded = game::Catalogue::Load(Content());
    std::vector<std::shared_ptr<const game::TrackData>> tracks;
    for (const auto* list : {&loaded.catalogue->standardTracks, &loaded.catalogue->practiceTracks}) {
        for (const auto& t : *list) tracks.push_back(t.data);
    }
    const auto& track = tracks[static_cast<std::size_t>(state.range(0)) % tracks.size()];
    state.SetLabel(track->id);
    for (auto _ : state) {
        game::TrackPictures pictures = game::MakeTrackPictures(track);
        benchmark::DoNotOptimize(pictures.thumbnail->Surface());
    }
}
BENCHMARK(BM_CataloguePaintTrack)->DenseRange(0, 9)->Unit(benchmark::kMillisecond);

void BM_CatalogueSampleTrack(benchmark::State& state) {
    const auto loaded = game::Catalogue::Load(Content());
    const auto& track = loaded.catalogue->standardTracks.back().data;
    state.SetLabel(track->id);
    for (auto _ : state) benchmark::DoNotOptimize(game::SampleTrack(*track));
}
BENCHMARK(BM_CatalogueSampleTrack)->Unit(benchmark::kMillisecond);

void BM_CataloguePaintCar(benchmark::State& state) {
    const auto loaded = game::Catalogue::Load(Content());
    const auto& car = loaded.catalogue->cars.front().data;
    for (auto _ : state) {
        game::PicturePtr picture = game::MakeCarPicture(car);
        benchmark::DoNotOptimize(picture->Surface());
    }
}
BENCHMARK(BM_CataloguePaintCar)->Unit(benchmark::kMillisecond);

}  // namespace
