#pragma once

#include <functional>
#include <memory>

namespace benchmark {
class State;
}
class Effect;

// The time one GL pass takes from a finished pipeline to a finished pipeline, in seconds.
double timeGLPass(const std::function<void()>& draw);

// One effect drawn full screen at 1280 x 720, frame after frame on a 60 Hz clock, in turns with the
// textured-quad pass of the same size (an iteration's time is the two together). Counters: "ratio"
// (the effect's time over the reference's), "reference_ms" and, when one is given, "budget" (the
// ratio the effect is meant to stay within).
void benchmarkEffectPass(benchmark::State& state, const std::function<std::shared_ptr<Effect>()>& make,
                         double budget = 0);
