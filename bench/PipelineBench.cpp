#include <benchmark/benchmark.h>

#include <functional>

#include "bench/support/GLBench.h"
#include "bench/support/PairCounters.h"
#include "bench/support/PassPairs.h"
#include "engine/effect/EffectMods.h"
#include "engine/effect/NormalEffect.h"
#include "engine/effect/StandardEffect.h"
#include "engine/render/RenderPassServices.h"
#include "engine/render/Shader.h"

// The layered pipeline over the plain picture at 1280 x 720 with neutral adjustments, with a colour adjustment and with
// the band blur, against the reference pass and the effect's own draw of the same size, drawn as
// in turn in the same loop. Counters: PairCounters' for the pipeline over the reference pass, and
// "effect_ratio", the median pipeline time over the effect drawn alone.

namespace {

// The plain quad of StandardEffect, as a class that has not said it draws in one pass.
class StagedEffect : public StandardEffect {};

// `effect` is the plain picture (NormalEffect) or a drawn effect standing for any other.
void benchmarkPipeline(benchmark::State& state, std::shared_ptr<StandardEffect> effect,
                       const std::function<void(EffectMods&)>& adjust, double target) {
    GLBenchScope gl(state);
    if (!gl) return;
    TexturedQuadPass reference(1280, 720);
    if (!reference.isValid()) {
        state.SkipWithError("the textured-quad pass cannot be built");
        return;
    }
    Shader::loadSharedShaders();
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
    const auto drawReference = [&] { reference.draw(); };
    PassPairs pairs, alone;
    for (auto _ : state) {
        const double seconds = pairs.timeFinished(drawPipeline);
        state.PauseTiming();
        pairs.add(seconds, pairs.timeFinished(drawReference));
        alone.add(seconds, alone.timeFinished(drawEffect));
        state.ResumeTiming();
    }
    pairs.fill(drawPipeline, drawReference);
    reportPairs(state, pairs, target);
    state.counters["effect_ratio"] = alone.summary().ratio;
    for (GLuint index = 0; index < 8; ++index) glDisableVertexAttribArray(index);
}

void colourAdjustments(EffectMods& mods) {
    mods.setBrightness(0.6f);
    mods.setSaturation(0.7f);
}

} // namespace

static void BM_Pipeline_Neutral_1280x720(benchmark::State& state) {
    benchmarkPipeline(state, std::make_shared<NormalEffect>(), [](EffectMods&) {}, 1.2);
}
BENCHMARK(BM_Pipeline_Neutral_1280x720)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_Pipeline_ColourStage_1280x720(benchmark::State& state) {
    benchmarkPipeline(state, std::make_shared<NormalEffect>(), colourAdjustments, 2);
}
BENCHMARK(BM_Pipeline_ColourStage_1280x720)->Unit(benchmark::kMillisecond)->UseRealTime();

// A look that draws its own picture in one pass with its program is adjusted inside that pass
// ("effect_ratio" is the stage's cost over the look drawn alone).
static void BM_Pipeline_ColourStageOverADrawnEffect_1280x720(benchmark::State& state) {
    benchmarkPipeline(state, std::make_shared<StandardEffect>(), colourAdjustments, 2);
}
BENCHMARK(BM_Pipeline_ColourStageOverADrawnEffect_1280x720)->Unit(benchmark::kMillisecond)->UseRealTime();

// An effect that does not say it draws in one pass keeps the colour stage's scratch texture: its
// draw, then the adjustment of the drawn copy (no target of its own).
static void BM_Pipeline_ColourStageOverAStagedEffect_1280x720(benchmark::State& state) {
    benchmarkPipeline(state, std::make_shared<StagedEffect>(), colourAdjustments, 0);
}
BENCHMARK(BM_Pipeline_ColourStageOverAStagedEffect_1280x720)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_Pipeline_BlurStage_1280x720(benchmark::State& state) {
    benchmarkPipeline(state, std::make_shared<NormalEffect>(), [](EffectMods& mods) { mods.setBlurType(1); }, 3);
}
BENCHMARK(BM_Pipeline_BlurStage_1280x720)->Unit(benchmark::kMillisecond)->UseRealTime();

// A drawn effect is blurred from its drawn copy: the staged blur, where the plain picture is
// blurred straight from the input picture.
static void BM_Pipeline_BlurStageOverADrawnEffect_1280x720(benchmark::State& state) {
    benchmarkPipeline(state, std::make_shared<StandardEffect>(), [](EffectMods& mods) { mods.setBlurType(1); }, 0);
}
BENCHMARK(BM_Pipeline_BlurStageOverADrawnEffect_1280x720)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_Pipeline_CircleBlurStage_1280x720(benchmark::State& state) {
    benchmarkPipeline(state, std::make_shared<NormalEffect>(), [](EffectMods& mods) { mods.setBlurType(2); }, 3);
}
BENCHMARK(BM_Pipeline_CircleBlurStage_1280x720)->Unit(benchmark::kMillisecond)->UseRealTime();
