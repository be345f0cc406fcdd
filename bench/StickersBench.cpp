#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>

#include "bench/support/GLBench.h"
#include "bench/support/PairCounters.h"
#include "bench/support/PassPairs.h"
#include "effects/filters/HueShiftEffect.h"
#include "engine/effect/EffectMods.h"
#include "engine/effect/NormalEffect.h"
#include "engine/layers/Sticker.h"
#include "engine/layers/StickerClass.h"
#include "engine/render/RenderPassServices.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/TextureCache.h"
#include "platform/gl/GLContext.h"
#include "platform/runloop/SerialQueue.h"

// Sixteen stickers of one kind, 0.3 wide and turned, placed over NormalEffect at 1280 x 720 and
// drawn by the pipeline, in turns with the same pass without them and the textured-quad reference
// of the same size. "ratio" is the median of what the stickers add to the effect's pipeline pass,
// over the reference pass; "target" the most they are meant to add. Effect miniatures draw their
// effect once each, so they are weighed instead against their effect drawn alone at full size
// ("effect_ratio", the same figure).

namespace {

constexpr int width = 1280, height = 720;
constexpr int across = 4, down = 4;

// The texture queue's loads take the GL lock that the benchmark holds.
void finishTextureLoads() {
    platform::GLContext& context = *benchGLContext();
    const int depth = context.lockDepth();
    for (int i = 0; i < depth; ++i) context.unlock();
    TextureCache::textureQueue().drain();
    for (int i = 0; i < depth; ++i) context.lock();
}

EffectMods::StickerList gridOfStickers(const std::shared_ptr<StickerClass>& kind) {
    EffectMods::StickerList stickers;
    const float ratio = kind->aspectRatio() > 0 ? kind->aspectRatio() : 1;
    const float yExtent = static_cast<float>(height) / width;
    for (int row = 0; row < down; ++row)
        for (int column = 0; column < across; ++column) {
            auto sticker = std::make_shared<Sticker>();
            sticker->setStickerClass(kind);
            sticker->setX(-0.75f + 0.5f * static_cast<float>(column));
            sticker->setY(yExtent * (-0.75f + 0.5f * static_cast<float>(row)));
            sticker->setWidth(0.3f);
            sticker->setHeight(0.3f * ratio);
            sticker->setAspectRatio(ratio);
            sticker->setTransform(platform::AffineTransform::makeRotation(0.35f));
            sticker->setColor({0.9f, 0.4f, 0.2f});
            stickers.push_back(std::move(sticker));
        }
    return stickers;
}

std::shared_ptr<Effect> fullScreen(std::shared_ptr<Effect> effect) {
    effect->createShader();
    effect->setup();
    effect->setSize({width, height});
    effect->setFullSize({width, height});
    effect->setStableSize({width, height});
    effect->setFullScreen(true);
    return effect;
}

// `miniatureOf`, when given, is the effect the stickers show in miniature: the stickers' cost is
// then reported against it.
void benchmarkStickers(benchmark::State& state, const std::string& spec, double budget,
                       const std::shared_ptr<Effect>& miniatureOf = nullptr) {
    GLBenchScope gl(state);
    if (!gl) return;
    TexturedQuadPass reference(width, height);
    if (!reference.isValid()) {
        state.SkipWithError("the textured-quad pass cannot be built");
        return;
    }
    auto cache = TextureCache::create(benchGLContext());
    Shader::loadSharedShaders();
    if (miniatureOf) {
        Effect::resetRegistriesForTesting();
        fullScreen(miniatureOf)->addEffect();
    }
    auto kind = StickerClass::createStickerClassFromString(spec);
    if (!kind) {
        state.SkipWithError(("no sticker kind " + spec).c_str());
        return;
    }
    auto effect = fullScreen(std::make_shared<NormalEffect>());
    auto mods = std::make_shared<EffectMods>();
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
    const EffectMods::StickerList stickers = gridOfStickers(kind);
    // The pictures load at the first draws, on the texture queue.
    mods->setStickers(stickers);
    drawPipeline();
    finishTextureLoads();
    drawPipeline();

    // The passes take turns, so that whatever else loads the machine weighs on all alike; a turn's
    // measured time is what the stickers add to the pipeline pass.
    const std::function<void()> drawCompared = [&] {
        if (!miniatureOf) return reference.draw();
        prepare();
        miniatureOf->draw();
    };
    PassPairs pairs;
    const auto timeOneTurn = [&] {
        mods->setStickers(stickers);
        const double with = pairs.timeFinished(drawPipeline);
        mods->setStickers({});
        const double added = with - pairs.timeFinished(drawPipeline);
        pairs.add(added, pairs.timeFinished(drawCompared));
    };
    for (auto _ : state) timeOneTurn();
    while (pairs.count() < PassPairs::minimumPairs) timeOneTurn();
    reportPairs(state, pairs, budget);
    // Effect miniatures are weighed against their effect drawn alone, not the plain pass.
    if (miniatureOf) state.counters["effect_ratio"] = pairs.summary().ratio;
    mods->setStickers({});
    if (miniatureOf) Effect::resetRegistriesForTesting();
    RenderTexture::flushOldScratchBuffers();
    for (GLuint index = 0; index < 8; ++index) glDisableVertexAttribArray(index);
}

} // namespace

static void BM_Stickers_Pictures_1280x720(benchmark::State& state) {
    benchmarkStickers(state, "FileStickerClass(heart-rgb.jpg,.2)", 1);
}
BENCHMARK(BM_Stickers_Pictures_1280x720)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_Stickers_FadedPictures_1280x720(benchmark::State& state) {
    benchmarkStickers(state, "FileStickerClass(beard3.png)[fadededges]", 1);
}
BENCHMARK(BM_Stickers_FadedPictures_1280x720)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_Stickers_SourceWindows_1280x720(benchmark::State& state) {
    benchmarkStickers(state, "SourceStickerClass(1)", 1);
}
BENCHMARK(BM_Stickers_SourceWindows_1280x720)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_Stickers_FadedSourceWindows_1280x720(benchmark::State& state) {
    benchmarkStickers(state, "SourceStickerClass(1)[fadededges]", 1);
}
BENCHMARK(BM_Stickers_FadedSourceWindows_1280x720)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_Stickers_RecolouredWindows_1280x720(benchmark::State& state) {
    benchmarkStickers(state, "OverlayStickerClass(1)", 1);
}
BENCHMARK(BM_Stickers_RecolouredWindows_1280x720)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_Stickers_SolidPatches_1280x720(benchmark::State& state) {
    benchmarkStickers(state, "SolidColorStickerClass", 0.5);
}
BENCHMARK(BM_Stickers_SolidPatches_1280x720)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_Stickers_EffectMiniatures_1280x720(benchmark::State& state) {
    benchmarkStickers(state, "EffectStickerClass(HueShiftEffect)", 0, HueShiftEffect::withVector(4, 4));
}
BENCHMARK(BM_Stickers_EffectMiniatures_1280x720)->Unit(benchmark::kMillisecond)->UseRealTime();
