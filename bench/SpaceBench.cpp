// The scenes in space at 1280 x 720 against the plain textured-quad pass in the same run (the
// counter "ratio", EffectBench.h), each with its aim as the counter "target": the orbit (five
// balls, depth tested) 2.5, the array of 41 blended copies 4, the card fan 3, the oval 1.5, the
// fireworks with three bursts of sparks (18000 points) 3, the parade 3, the bubbles 2.5 and the
// juggler 2. The three classes left out of the effect list are reported without an aim.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/support/EffectBench.h"
#include "effects/shape/space/FireworksEffect.h"

namespace {

struct Row {
    const char* name;
    const char* className;
    double budget;
    bool depth;
};

const std::vector<Row>& rows() {
    static const std::vector<Row> table = {
        {"Orbit", "OrbitEffect", 2.5, true},
        {"Array3D", "Array3DEffect", 4, false},
        {"Shuffle3D", "Shuffle3DEffect", 3, false},
        {"CircleWithBackground", "CircleWithBackgroundEffect", 1.5, false},
        {"SimpleMinds", "SimpleMindsEffect", 3, false},
        {"Bubbles", "BubblesEffect", 2.5, false},
        {"Juggler", "JugglerEffect", 2, false},
        {"AmigaBall", "AmigaBallEffect", 0, false},
        {"Pieces3D", "Pieces3DEffect", 0, true},
        {"RotatingPanels", "RotatingPanelsEffect", 0, true},
    };
    return table;
}

// Three fireworks launched by taps (no automatic ones) and flown to their targets, so that every
// measured pass draws three bursts of 6000 sparks.
std::shared_ptr<Effect> threeBursts() {
    auto fireworks = std::make_shared<FireworksEffect>();
    fireworks->createShader();
    fireworks->setup();
    fireworks->setExtents(1280.0f / 720, 1);
    for (float x : {-0.8f, 0.0f, 0.8f}) fireworks->tapAtPoint({x, 0.3f});
    fireworks->advanceTime(2.05f, -1000);
    return fireworks;
}

[[maybe_unused]] const bool registered = [] {
    for (const Row& row : rows()) {
        benchmark::RegisterBenchmark((std::string("BM_Space_") + row.name + "_1280x720").c_str(),
                                     [&row](benchmark::State& state) {
                                         benchmarkClassPass(state, row.className,
                                                            {.depth = row.depth, .budget = row.budget});
                                     })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    benchmark::RegisterBenchmark("BM_Space_FireworksThreeBursts_1280x720",
                                 [](benchmark::State& state) {
                                     benchmarkEffectPass(state, threeBursts, {.setUp = false, .budget = 3});
                                 })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    return true;
}();

} // namespace
