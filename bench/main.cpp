// One benchmark executable for every bench/*.cpp; each file registers its own cases.
#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
