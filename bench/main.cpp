#include <benchmark/benchmark.h>

#include "bench/EffectListBench.h"

int main(int argc, char** argv) {
    // The effect list's rows need every class registered, which static initialisers finish only
    // before main.
    registerEffectListBenchmarks();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
