#pragma once

// A benchmark row's counters from its alternated pairs, on the row's own line: "ratio" (the
// median), "min" and "max" of the pairs' ratios, "pairs", "measured_ms" and "reference_ms" (the
// median passes) and "target", the ratio the row is meant to stay within (left out without one).

#include <functional>

namespace benchmark {
class State;
}
class PassPairs;

void reportPairs(benchmark::State& state, const PassPairs& pairs, double target);

// A row's loop: each iteration times the measured pass (the row's time) and the reference pass
// in turn, then the pairs are filled up to PassPairs::minimumPairs.
void timePairs(benchmark::State& state, PassPairs& pairs, const std::function<void()>& measured,
               const std::function<void()>& reference);
