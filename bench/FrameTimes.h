#pragma once
// Every frame of an animation timed, reported as its median, 90th percentile
// and slowest, and where the slowest fell (its index, within the cycle when
// the frames repeat one).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <vector>

namespace bench {

class FrameTimes {
public:
    template <typename Frame>
    void Time(Frame&& frame) {
        const auto t0 = std::chrono::steady_clock::now();
        frame();
        ms_.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    void Report(benchmark::State& state, std::size_t cycle = 0) {
        if (ms_.empty()) return;
        const auto slowest = static_cast<std::size_t>(std::max_element(ms_.begin(), ms_.end()) - ms_.begin());
        state.counters["max_at"] = static_cast<double>(cycle > 0 ? slowest % cycle : slowest);
        std::sort(ms_.begin(), ms_.end());
        state.counters["median_ms"] = ms_[ms_.size() / 2];
        state.counters["p90_ms"] = ms_[ms_.size() * 9 / 10];
        state.counters["max_ms"] = ms_.back();
    }

    [[nodiscard]] double Slowest() const { return ms_.empty() ? 0.0 : *std::max_element(ms_.begin(), ms_.end()); }

private:
    std::vector<double> ms_;
};

}  // namespace bench
