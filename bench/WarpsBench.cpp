// Every warp class at 1280 x 720 against the plain textured-quad pass in the same run (the
// counter "ratio", EffectBench.h); a group draws the variant the effect list shows first. The
// aims: a warp of one mesh at most 2 times the plain pass; the picture with a mesh over it
// (swirls, twist, magnifier, eyes) 2.5; the light tunnel 3; the nested shapes 3 with 3 rings and 4
// with 7.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/support/EffectBench.h"
#include "effects/shape/warps/GrowShrinkColorEffect.h"
#include "effects/shape/warps/GrowShrinkDisplacementEffect.h"
#include "effects/shape/warps/GrowShrinkEffect.h"

namespace {

struct Row {
    const char* className;
    // For the nested shapes: the class's ring count during the row; 0 for the others.
    int rings = 0;
};

const std::vector<Row>& rows() {
    static const std::vector<Row> table = {
        {"SwirlEffect"},           {"MovingSwirlEffect"},
        {"OuterSwirlEffect"},      {"RotatingSwirlEffect"},
        {"TwistEffect"},           {"LightTunnelEffect"},
        {"PinchEffect"},           {"StretchEffect"},
        {"VerticalPinchEffect"},   {"DoublePinchEffect"},
        {"OldPinchEffect"},        {"MagnifyEffect"},
        {"EyesEffect"},            {"CloseUpEffect"},
        {"BinocularsEffect"},      {"MirrorEffect"},
        {"KaleidoscopeEffect"},    {"BetterKaleidoscopeEffect"},
        {"StretchDimensionEffect"}, {"FundamentalModeEffect"},
        {"CirclesEffect"},         {"GrowShrinkEffect", 3},
        {"GrowShrinkEffect", 7},   {"GrowShrinkDisplacementEffect", 3},
        {"GrowShrinkDisplacementEffect", 7}, {"GrowShrinkColorEffect", 3},
        {"GrowShrinkColorEffect", 7},
    };
    return table;
}

NestedShapeSettings* nestedSettings(const std::string& className) {
    if (className == "GrowShrinkEffect") return &GrowShrinkEffect::classSettings();
    if (className == "GrowShrinkDisplacementEffect") return &GrowShrinkDisplacementEffect::classSettings();
    if (className == "GrowShrinkColorEffect") return &GrowShrinkColorEffect::classSettings();
    return nullptr;
}

void benchmarkWarp(benchmark::State& state, const Row& row) {
    EffectPassOptions options;
    NestedShapeSettings* settings = nestedSettings(row.className);
    options.depth = settings != nullptr;
    if (settings) options.beforePass = [settings, rings = row.rings] { settings->count = rings; };
    benchmarkClassPass(state, row.className, options);
    if (settings) settings->count = 3;
}

[[maybe_unused]] const bool registered = [] {
    for (const Row& row : rows()) {
        std::string name = std::string("BM_Warp_") + row.className;
        if (row.rings > 0) name += "_rings" + std::to_string(row.rings);
        benchmark::RegisterBenchmark((name + "_1280x720").c_str(),
                                     [&row](benchmark::State& state) { benchmarkWarp(state, row); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    return true;
}();

} // namespace
