#include <benchmark/benchmark.h>

#include <memory>

#include "bench/support/EffectBench.h"
#include "engine/effect/NormalEffect.h"

// The plain picture through the whole effect preparation, against the reference pass of the same
// size, the two in turn: the effect adds its matrices and uniforms and nothing a pixel pays for.
static void BM_NormalEffect_1280x720(benchmark::State& state) {
    benchmarkEffectPass(state, [] { return std::make_shared<NormalEffect>(); }, {.beforePass = {}, .budget = 2});
}
BENCHMARK(BM_NormalEffect_1280x720)->Unit(benchmark::kMillisecond)->UseRealTime();
