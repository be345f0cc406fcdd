#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>

#include "bench/support/GLBench.h"
#include "engine/effect/EffectMods.h"
#include "engine/effect/StandardEffect.h"
#include "engine/render/RenderPassServices.h"
#include "engine/render/Shader.h"

// The layered pipeline at 1280 x 720 with neutral adjustments, with a colour adjustment and with
// the band blur, against the reference pass and the effect's own draw of the same size, drawn as
// often in the same run. Counters: "ratio" is pipeline time over reference time, "effect_ratio"
// pipeline time over the effect drawn alone.

namespace {

double timePass(const std::function<void()>& draw) {
    glFinish();
    const auto start = std::chrono::steady_clock::now();
    draw();
    glFinish();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void benchmarkPipeline(benchmark::State& state, const std::function<void(EffectMods&)>& adjust) {
    GLBenchScope gl(state);
    if (!gl) return;
    TexturedQuadPass reference(1280, 720);
    if (!reference.isValid()) {
        state.SkipWithError("the textured-quad pass cannot be built");
        return;
    }
    Shader::loadSharedShaders();
    auto effect = std::make_shared<StandardEffect>();
    effect->createShader();
    effect->setup();
    effect->setSize({1280, 720});
    effect->setFullSize({1280, 720});
    effect->setStableSize({1280, 720});
    effect->setFullScreen(true);
    auto mods = std::make_shared<EffectMods>();
    adjust(*mods);
    effect->setEffectMods(mods);
    auto prepare = [&] {
        RenderPassServices::beginPass();
        reference.bindTarget();
        glClear(GL_COLOR_BUFFER_BIT);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, reference.sourceTexture());
    };
    auto drawPipeline = [&] {
        prepare();
        effect->processWithEmbed(true, false, true, true);
    };
    auto drawEffect = [&] {
        prepare();
        effect->draw();
    };
    drawPipeline();
    double pipelineSeconds = 0;
    int passes = 0;
    for (auto _ : state) {
        pipelineSeconds += timePass(drawPipeline);
        ++passes;
    }
    double referenceSeconds = 0, effectSeconds = 0;
    for (int i = 0; i < passes; ++i) {
        referenceSeconds += timePass([&] { reference.draw(); });
        effectSeconds += timePass(drawEffect);
    }
    state.counters["ratio"] = referenceSeconds > 0 ? pipelineSeconds / referenceSeconds : 0;
    state.counters["effect_ratio"] = effectSeconds > 0 ? pipelineSeconds / effectSeconds : 0;
    state.counters["reference_ms"] = passes ? referenceSeconds / passes * 1000 : 0;
    for (GLuint index = 0; index < 8; ++index) glDisableVertexAttribArray(index);
}

} // namespace

static void BM_Pipeline_Neutral_1280x720(benchmark::State& state) {
    benchmarkPipeline(state, [](EffectMods&) {});
}
BENCHMARK(BM_Pipeline_Neutral_1280x720)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_Pipeline_ColourStage_1280x720(benchmark::State& state) {
    benchmarkPipeline(state, [](EffectMods& mods) {
        mods.setBrightness(0.6f);
        mods.setSaturation(0.7f);
    });
}
BENCHMARK(BM_Pipeline_ColourStage_1280x720)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_Pipeline_BlurStage_1280x720(benchmark::State& state) {
    benchmarkPipeline(state, [](EffectMods& mods) { mods.setBlurType(1); });
}
BENCHMARK(BM_Pipeline_BlurStage_1280x720)->Unit(benchmark::kMillisecond)->UseRealTime();
