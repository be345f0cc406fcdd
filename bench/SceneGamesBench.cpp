// Every scene-graph game's full-screen pass at 1280 x 720 against the plain textured-quad pass in
// the same run (the counter "ratio", EffectBench.h). The games run untouched from their start, one
// frame of 1/60 s a pass: the overlay types its first columns, so a label is typed again in every
// pass, the shooter's bubbles are drawn by colour after the visit, the maze's actors chase. The aim
// for each: at most 2 times the plain pass.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/support/EffectBench.h"

namespace {

constexpr const char* games[] = {"TerminatorEffect", "BobbleEffect", "PacManEffect"};

[[maybe_unused]] const bool registered = [] {
    for (const char* game : games)
        benchmark::RegisterBenchmark((std::string("BM_SceneGame_") + game + "_1280x720").c_str(),
                                     [game](benchmark::State& state) {
                                         EffectPassOptions options;
                                         options.budget = 2;
                                         benchmarkClassPass(state, game, options);
                                     })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    return true;
}();

} // namespace
