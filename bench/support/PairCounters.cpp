/*
 * Drives Google Benchmark's loop with alternated passes and copies the resulting summary into the
 * row's counters. timePairs has to run before reportPairs, which only reads the pairs collected so
 * far.
 */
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

void timePairs(benchmark::State& state, PassPairs& pairs, const std::function<void()>& measured,
               const std::function<void()>& reference) {
    for (auto _ : state) {
        const double seconds = pairs.timeFinished(measured);
        // The reference runs with the benchmark's clock stopped, so the row shows the measured
        // pass alone.
        state.PauseTiming();
        pairs.add(seconds, pairs.timeFinished(reference));
        state.ResumeTiming();
    }
    // Outside the loop and so not in the row's time: after 12 iterations it adds 38 pairs.
    pairs.fill(measured, reference);
}
