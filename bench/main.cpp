// One benchmark executable for every bench/*.cpp; each file registers its own cases.
#include <benchmark/benchmark.h>

#include <cstdlib>

int main(int argc, char** argv) {
    // SDL would turn SIGINT and SIGTERM into a quit event no benchmark reads:
    // leave them to their default, so a stuck run can be stopped. Through the
    // environment, since every SDL_Quit between benchmarks clears the hints.
    setenv("SDL_NO_SIGNAL_HANDLERS", "1", 1);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
