#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/BenchHome.h"
#include "bench/support/EffectBench.h"
#include "bench/support/GLBench.h"
#include "bench/support/PairCounters.h"
#include "bench/support/PassPairs.h"
#include "effects/shape/warps/KaleidoscopeEffect.h"
#include "engine/effect/Effect.h"
#include "engine/layers/Background.h"
#include "engine/render/RenderPassServices.h"
#include "engine/render/Shader.h"
#include "library/PhotoPickerDB.h"
#include "library/UserBackgroundPicture.h"

// Each kind of background drawn over the full view at 1280 x 720, as the effect scene draws it,
// against the reference pass of the same size, in turn: PairCounters' counters, "ratio" the
// background's time over the reference time and "target" the ratio it is meant to stay
// within. The effect background (the table's kaleidoscope row) also reports "effect_ratio", its
// time over its effect drawn alone (meant to stay within 1.1).

namespace fs = std::filesystem;

namespace {

constexpr float width = 1280, height = 720;

platform::Image userPicture() {
    platform::Image image = platform::Image::blank(1600, 1200);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            std::uint8_t* p = image.pixel(x, y);
            p[0] = std::uint8_t(x * 255 / image.width);
            p[1] = std::uint8_t(y * 255 / image.height);
            p[2] = std::uint8_t((x ^ y) & 255);
            p[3] = 255;
        }
    return image;
}

struct Kind {
    const char* name;
    const char* spec;  // nullptr: the user picture
};

const std::vector<Kind>& kinds() {
    static const std::vector<Kind> table = {
        {"Color", "ColorBackground(4)[boring]"},
        {"ColorChange", "ColorChangeBackground[boring]"},
        {"Gradient", "GradientBackground(7)"},
        {"File", "FileBackground(canstockphoto15405374.jpg,1)"},
        {"LivePicture", "Background"},
        {"SwapColors", "SwapColorsBackground(0)"},
        {"Blur", "BlurBackground(1)"},
        {"Space", "SpaceBackground"},
        {"Space3D", "Space3DBackground"},
        {"Rainbow", "RainbowBackground"},
        {"RainbowRadial", "RainbowRadialBackground"},
        {"Stripes", "StripesBackground"},
        {"UserImage", nullptr},
        {"Effect", "EffectBackground(KaleidoscopeEffect)"},
    };
    return table;
}

void benchmarkKind(benchmark::State& state, const Kind& kind) {
    GLBenchScope gl(state);
    if (!gl) return;
    TexturedQuadPass reference(static_cast<int>(width), static_cast<int>(height));
    if (!reference.isValid()) {
        state.SkipWithError("the textured-quad pass cannot be built");
        return;
    }
    BenchHome home("backgrounds");
    RenderPassServices services(benchGLContext());
    Shader::loadSharedShaders();
    Background::resetForTesting();
    Effect::resetRegistriesForTesting();
    Background::backgrounds();
    // The effect of the effect row, loaded as the effect list loads it; drawn alone as well.
    auto effect = std::make_shared<KaleidoscopeEffect>();
    effect->createShader();
    effect->setup();
    effect->setSize({width, height});
    effect->setFullSize({width, height});
    effect->setStableSize({width, height});
    effect->setFullScreen(true);
    effect->addEffect();
    std::shared_ptr<Background> background =
        kind.spec ? Background::createBackgroundFromString(kind.spec) : addUserBackgroundPicture(userPicture(), nullptr);
    if (!background) {
        state.SkipWithError("the background cannot be made");
        return;
    }
    background->setSize({width, height});
    std::int64_t frame = 0;
    auto prepare = [&] {
        RenderPassServices::beginPass();
        reference.startEffectPass();
    };
    auto drawBackground = [&] {
        prepare();
        background->advanceTime(1.0f / 30, ++frame);
        background->draw();
    };
    const bool effectRow = background->className() == "EffectBackground";
    auto drawEffect = [&] {
        prepare();
        effect->draw();
    };
    services.drawWithTexturesLoaded(drawBackground);
    // The passes take turns, so that whatever else loads the machine weighs on all alike.
    const auto drawReference = [&] { reference.draw(); };
    PassPairs pairs, overEffect;
    const auto timeOneTurn = [&] {
        const double seconds = pairs.timeFinished(drawBackground);
        pairs.add(seconds, pairs.timeFinished(drawReference));
        if (effectRow) overEffect.add(seconds, overEffect.timeFinished(drawEffect));
    };
    for (auto _ : state) timeOneTurn();
    while (pairs.count() < PassPairs::minimumPairs) timeOneTurn();
    reportPairs(state, pairs, 2);
    if (effectRow) state.counters["effect_ratio"] = overEffect.summary().ratio;
    for (GLuint index = 0; index < 8; ++index) glDisableVertexAttribArray(index);
    Background::resetForTesting();
    Effect::resetRegistriesForTesting();
}

[[maybe_unused]] const bool registered = [] {
    for (const Kind& kind : kinds())
        benchmark::RegisterBenchmark((std::string("BM_Background_") + kind.name + "_1280x720").c_str(),
                                     [&kind](benchmark::State& state) { benchmarkKind(state, kind); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    return true;
}();

} // namespace
