// Every board and arcade game's full-screen pass at 1280 x 720 against the plain textured-quad pass
// in the same run (the counter "ratio", EffectBench.h); the sliding puzzle draws the variant the
// effect list shows first. The aim for each: at most 2 times the plain pass. The games run
// untouched, so they shuffle, deal and play themselves as a newly opened game does, depth-tested
// blocks and dots included.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/support/EffectBench.h"

namespace {

constexpr const char* games[] = {"ConcentrationEffect", "Two048Effect",       "FifteenEffect",
                                 "RadialFifteenEffect", "JigsawPuzzleEffect", "TicTacToeEffect",
                                 "BejeweledEffect",     "TetrisEffect",       "FlappyBirdEffect",
                                 "BreakoutEffect",      "SpaceInvadersEffect", "FruitNinjaEffect",
                                 "MazeEffect"};

void benchmarkGame(benchmark::State& state, const char* className) {
    EffectPassOptions options;
    options.depth = true;
    options.budget = 2;
    benchmarkClassPass(state, className, options);
}

[[maybe_unused]] const bool registered = [] {
    for (const char* game : games)
        benchmark::RegisterBenchmark((std::string("BM_Game_") + game + "_1280x720").c_str(),
                                     [game](benchmark::State& state) { benchmarkGame(state, game); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    return true;
}();

} // namespace
