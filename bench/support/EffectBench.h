#pragma once

// One effect's full-screen pass against the plain textured-quad pass of the same size, the two
// drawn in turn in the same loop and each finished (PassPairs): the counters are PairCounters'
// ("ratio" the median of at least 50 pairs, "target" the ratio it is meant to stay within).
//
//   benchmark::RegisterBenchmark("BM_Look_Thermal_1280x720", [](benchmark::State& state) {
//       benchmarkEffectPass(state, [] { return std::make_shared<ThermalEffect>(); }, {});
//   });

#include <functional>
#include <memory>
#include <string>

namespace benchmark {
class State;
}
class Effect;
class TexturedQuadPass;

struct EffectPassOptions {
    int width = 1280, height = 720;
    // A depth buffer in the target, cleared each pass, for effects that test depth.
    bool depth = false;
    // Runs before every pass of the effect (and not of the reference).
    std::function<void()> beforePass = {};
    // The effect gets its program and set-up here; false when `make` answers one already set up
    // (a variant group built for its class).
    bool setUp = true;
    // The ratio the effect is meant to stay within, reported as the counter "target" (0: none).
    double budget = 0;
};

// Any pass against the reference of the same size, in turn, each finished before its time is
// taken: `draw` binds and draws into whatever it draws into. The same counters as for an effect.
void benchmarkPassAgainstReference(benchmark::State& state, TexturedQuadPass& reference,
                                   const std::function<void()>& draw, double budget);

// `make` answers the effect to draw (nullptr skips the row).
void benchmarkEffectPass(benchmark::State& state, const std::function<std::shared_ptr<Effect>()>& make,
                         const EffectPassOptions& options);

// The class drawn as the effect list shows it: alone, or as its variant group (showing the first
// variant, already set up, whatever `options.setUp` says).
void benchmarkClassPass(benchmark::State& state, const std::string& className, EffectPassOptions options);
