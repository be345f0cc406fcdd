#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/GLBench.h"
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
#include "engine/render/Shader.h"

namespace {

double timePass(const std::function<void()>& draw) {
    glFinish();
    const auto start = std::chrono::steady_clock::now();
    draw();
    glFinish();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct Look {
    const char* name;
    std::function<std::shared_ptr<Effect>()> make;
};

const std::vector<Look>& looks() {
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

// One look at 1280 x 720 against the reference pass of the same size drawn as often in the same
// run: the counter "ratio" is the look's time over the reference time.
void benchmarkLook(benchmark::State& state, const Look& look) {
    GLBenchScope gl(state);
    if (!gl) return;
    TexturedQuadPass reference(1280, 720);
    if (!reference.isValid()) {
        state.SkipWithError("the textured-quad pass cannot be built");
        return;
    }
    Shader::loadSharedShaders();
    std::shared_ptr<Effect> effect = look.make();
    effect->createShader();
    effect->setup();
    effect->setSize({1280, 720});
    effect->setFullSize({1280, 720});
    effect->setStableSize({1280, 720});
    effect->setFullScreen(true);
    std::int64_t frame = 0;
    auto drawLook = [&] {
        reference.bindTarget();
        glClear(GL_COLOR_BUFFER_BIT);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, reference.sourceTexture());
        effect->advanceTime(1.0f / 60, ++frame);
        effect->draw();
    };
    drawLook();
    double lookSeconds = 0;
    int passes = 0;
    for (auto _ : state) {
        lookSeconds += timePass(drawLook);
        ++passes;
    }
    double referenceSeconds = 0;
    for (int i = 0; i < passes; ++i) referenceSeconds += timePass([&] { reference.draw(); });
    state.counters["ratio"] = referenceSeconds > 0 ? lookSeconds / referenceSeconds : 0;
    state.counters["reference_ms"] = passes ? referenceSeconds / passes * 1000 : 0;
    for (GLuint index = 0; index < 8; ++index) glDisableVertexAttribArray(index);
}

[[maybe_unused]] const bool registered = [] {
    for (const Look& look : looks())
        benchmark::RegisterBenchmark((std::string("BM_Look_") + look.name + "_1280x720").c_str(),
                                     [&look](benchmark::State& state) { benchmarkLook(state, look); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    return true;
}();

} // namespace
