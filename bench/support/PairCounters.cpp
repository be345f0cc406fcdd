#include "bench/support/PairCounters.h"

#include <benchmark/benchmark.h>

#include "bench/support/PassPairs.h"

void reportPairs(benchmark::State& state, const PassPairs& pairs, double target) {
    const PassPairs::Summary summary = pairs.summary();
    state.counters["ratio"] = summary.ratio;
    state.counters["min"] = summary.minRatio;
    state.counters["max"] = summary.maxRatio;
    state.counters["pairs"] = summary.pairs;
    state.counters["measured_ms"] = summary.measuredSeconds * 1000;
    state.counters["reference_ms"] = summary.referenceSeconds * 1000;
    if (target > 0) state.counters["target"] = target;
}
