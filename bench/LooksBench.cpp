/*
 * Registers one benchmark for each entry of a table of colour effects while the program's static
 * objects are set up. An entry pairs a name with a factory; the registering lambda walks the table
 * and hands each factory to benchmarkEffectPass with default options. The benchmark bodies run
 * later and refer back into the table, so it has to stay in place after registration.
 */
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/EffectBench.h"
#include "effects/color/ColorMapGrayEffect.h"
#include "effects/color/FlickerEffect.h"
#include "effects/color/HalvricRainbowEffect.h"
#include "effects/color/HalvricRandomEffect.h"
#include "effects/color/HalvricSweepEffect.h"
#include "effects/color/NightVisionEffect.h"
#include "effects/color/PopArtEffect.h"
#include "effects/color/SingleColorEffect.h"
#include "effects/color/StrobeEffect.h"
#include "effects/color/SwapColorsEffect.h"
#include "effects/color/ThermalEffect.h"
#include "effects/color/XrayEffect.h"
#include "engine/effect/ColorMapEffect.h"

// Each look at 1280 x 720 against the plain pass (EffectBench.h).

namespace {

// Holds a factory and not an effect, so filling the table constructs none of them.
struct Look {
    const char* name;
    std::function<std::shared_ptr<Effect>()> make;
};

const std::vector<Look>& looks() {
    // Built on the first call and constant from then on, so references to its elements stay valid
    // until the program ends.
    static const std::vector<Look> table = {
        {"SingleColorPair", [] { return SingleColorEffect::withForeground(7); }},
        {"SingleColorGliding", [] { return SingleColorEffect::withForeground(0); }},
        {"Xray", [] { return std::make_shared<XrayEffect>(); }},
        {"NightVision", [] { return std::make_shared<NightVisionEffect>(); }},
        {"SwapColors", [] { return SwapColorsEffect::withPermutation(1); }},
        {"BlackAndWhite", [] { return SwapColorsEffect::withPermutation(-1); }},
        {"PopArt", [] { return std::make_shared<PopArtEffect>(); }},
        {"Strobe", [] { return StrobeEffect::withStrobe(true); }},
        {"Flicker", [] { return std::make_shared<FlickerEffect>(); }},
        {"ColorMapFile", [] { return ColorMapEffect::withArg("map-xpro2.PNG"); }},
        {"ColorMapSeeded", [] { return ColorMapEffect::withRandomSeed(284); }},
        {"ColorMapGray", [] { return ColorMapGrayEffect::withArg("map_gray_8185.png"); }},
        {"Thermal", [] { return std::make_shared<ThermalEffect>(); }},
        {"ThermalSeeded", [] { return ThermalEffect::withRandomColorsWithSeed(118); }},
        {"HalvricRainbow", [] { return std::make_shared<HalvricRainbowEffect>(); }},
        {"HalvricRandom", [] { return std::make_shared<HalvricRandomEffect>(); }},
        {"HalvricSweep", [] { return std::make_shared<HalvricSweepEffect>(); }},
    };
    return table;
}

// The initializer is run for its side effect; the bool only gives it something to initialize.
[[maybe_unused]] const bool registered = [] {
    // Iterating by reference matters: the lambda captures the table's own element, which outlives
    // the loop, where a copy would not. The first entry becomes BM_Look_SingleColorPair_1280x720.
    for (const Look& look : looks())
        benchmark::RegisterBenchmark((std::string("BM_Look_") + look.name + "_1280x720").c_str(),
                                     [&look](benchmark::State& state) { benchmarkEffectPass(state, look.make, {}); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    return true;
}();

} // namespace
