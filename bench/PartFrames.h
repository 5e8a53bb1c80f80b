#pragma once
// What share of a benchmark's frames drew only where they changed (and how
// many pixels a frame drew that way), and what share drew nothing at all.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>

#include "engine/render/Backdrop.h"

namespace bench {

class PartFrames {
public:
    explicit PartFrames(SDL_Renderer* r)
        : r_(r), part_(engine::Backdrop::PartFrames(r)), pixels_(engine::Backdrop::PartPixels(r)), still_(engine::Backdrop::StillFrames(r)) {}

    void Report(benchmark::State& state, long frames) const {
        const double n = static_cast<double>(std::max(frames, 1L));
        state.counters["part_pct"] = 100.0 * static_cast<double>(engine::Backdrop::PartFrames(r_) - part_) / n;
        state.counters["part_px/frame"] = static_cast<double>(engine::Backdrop::PartPixels(r_) - pixels_) / n;
        state.counters["still_pct"] = 100.0 * static_cast<double>(engine::Backdrop::StillFrames(r_) - still_) / n;
    }

private:
    SDL_Renderer* r_;
    std::uint64_t part_;
    std::uint64_t pixels_;
    std::uint64_t still_;
};

}  // namespace bench
