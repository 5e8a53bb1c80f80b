// Engine frame costs: idle components and running routines.
#include <benchmark/benchmark.h>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/World.h"

namespace {

class Idle : public engine::Component {
public:
    // Handing this to DoNotOptimize gives the body an effect the compiler must keep, so the
    // measured cost is that of reaching an otherwise empty update.
    void Update() override { benchmark::DoNotOptimize(this); }
};

class Looper : public engine::Component {
public:
    void Start() override { StartRoutine(Loop()); }
    engine::Routine Loop() {
        for (;;) {
            ++ticks;
            // Each pass suspends here until the next frame; without it the endless loop would
            // never return control to the world's step.
            co_await engine::NextFrame();
        }
    }
    long ticks = 0;
};

class Waiter : public engine::Component {
public:
    void Start() override { StartRoutine(Loop()); }
    engine::Routine Loop() {
        // With steps of 1/60 s a wait of 0.25 s spans about 15 frames, so on most frames this
        // routine is still waiting.
        for (;;) co_await engine::WaitForSeconds(0.25f);
    }
};

void BM_FrameIdleComponents(benchmark::State& state) {
    engine::World world;
    for (int i = 0; i < state.range(0); ++i) engine::GameObject::Create("idle").AddComponent<Idle>();
    world.Step(1.0f / 60.0f);
    for (auto _ : state) world.Step(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameIdleComponents)->Arg(1000);

void BM_FrameRunningRoutines(benchmark::State& state) {
    engine::World world;
    for (int i = 0; i < state.range(0); ++i) {
        auto& go = engine::GameObject::Create("routine");
        // Alternating by index mixes the two costs: Arg(100) gives 50 routines that resume every
        // frame and 50 that mostly wait.
        if (i % 2 == 0) {
            go.AddComponent<Looper>();
        } else {
            go.AddComponent<Waiter>();
        }
    }
    world.Step(1.0f / 60.0f);
    for (auto _ : state) world.Step(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameRunningRoutines)->Arg(100);

}  // namespace
