// The shader, spring and 3D warps at 1280 x 720 against the plain textured-quad pass in the same
// run (the counter "ratio", EffectBench.h), each with its aim as the counter "budget": a warp
// computed per pixel over one quad, and one of one mesh (the sheet, its threads and lines, the
// squares, the black hole), at most 2 times the plain pass; the tunnels and the marble roll 3. A
// group draws the variant the effect list shows first.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/support/EffectBench.h"

namespace {

struct Row {
    const char* className;
    double budget;
    bool depth = false;
};

const std::vector<Row>& rows() {
    static const std::vector<Row> table = {
        {"WavyEffect", 2},          {"MythbustersEffect", 2},  {"RippleEffect", 2},
        {"RainEffect", 2},          {"GlassTileEffect", 2},    {"SphereEffect", 2},
        {"TorvikEffect", 2},        {"PolarPixelateEffect", 2}, {"DeformEffect", 2, true},
        {"DistortEffect", 2},       {"VerticalDeformEffect", 2}, {"TwangEffect", 2},
        {"BlackHoleEffect", 2},     {"TunnelEffect", 3},       {"Tunnel2Effect", 3},
        {"MarbleRollEffect", 3},
    };
    return table;
}

void benchmarkWarp(benchmark::State& state, const Row& row) {
    EffectPassOptions options;
    options.depth = row.depth;
    options.budget = row.budget;
    benchmarkClassPass(state, row.className, options);
}

[[maybe_unused]] const bool registered = [] {
    for (const Row& row : rows()) {
        benchmark::RegisterBenchmark((std::string("BM_ShaderWarp_") + row.className + "_1280x720").c_str(),
                                     [&row](benchmark::State& state) { benchmarkWarp(state, row); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    return true;
}();

} // namespace
