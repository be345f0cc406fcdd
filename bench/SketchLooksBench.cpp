#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/GLBench.h"
#include "bench/support/PairCounters.h"
#include "bench/support/PassPairs.h"
#include "effects/sketch/CanvasEffect.h"
#include "effects/sketch/CharcoalEffect.h"
#include "effects/sketch/ColorEdgeEffect.h"
#include "effects/sketch/ColorSketchEffect.h"
#include "effects/sketch/CrosshatchEffect.h"
#include "effects/sketch/DitherEffect.h"
#include "effects/sketch/EquipotentialEffect.h"
#include "effects/sketch/HalftoneEffect.h"
#include "effects/sketch/InvertedSegments.h"
#include "effects/sketch/PaperSketchEffect.h"
#include "effects/sketch/PredatorEffect.h"
#include "effects/sketch/RandomDitherEffect.h"
#include "effects/sketch/SketchEffect.h"
#include "effects/sketch/TonalMapEffect.h"
#include "effects/sketch/ToonEffect.h"
#include "engine/effect/EffectEnvironment.h"
#include "engine/render/Shader.h"
#include "engine/render/TextureCache.h"
#include "engine/render/TextureFile.h"

// The edge, sketch and print looks at 1280 x 720, each against the plain textured pass of the same
// size the two in turn (PairCounters). "ratio" is the look's time over the plain pass's and
// "target" the most it should take: 2 for one pass (3 x 3 filters included, and the paper and
// colour sketches, which draw their picture and its lines in one), 3 for three point screens, 2.5
// for heat vision with its copy, 4 for the screens with their sketch.

namespace {

// A source that delivers a new frame at every pass, so that heat vision makes its copy each time;
// its picture is the reference's source, 1280 x 720.
class CountedFrames : public EffectEnvironment {
public:
    std::int64_t sourceFrameNumber() const override { return frame; }
    float sourceWidth() const override { return 1280; }
    float sourceHeight() const override { return 720; }
    std::int64_t frame = 0;
};

struct SketchLook {
    const char* name;
    double limit;
    std::function<std::shared_ptr<Effect>()> make;
};

std::shared_ptr<Effect> withSketch(std::shared_ptr<HalftoneEffect> effect) {
    effect->setSketch(true);
    return effect;
}

const std::vector<SketchLook>& sketchLooks() {
    static const std::vector<SketchLook> table = {
        {"Sketch", 2, [] { return SketchEffect::withPick(0); }},
        {"ColorSketch", 2, [] { return std::make_shared<ColorSketchEffect>(); }},
        {"PredatorCoarse", 2.5, [] { return PredatorEffect::withType(0); }},
        {"PredatorFullSize", 2.5, [] { return PredatorEffect::withType(1); }},
        {"ColorEdge", 2, [] { return std::make_shared<ColorEdgeEffect>(); }},
        {"Equipotential", 2, [] { return std::make_shared<EquipotentialEffect>(); }},
        {"InvertedSegments", 2, [] { return std::make_shared<InvertedSegments>(); }},
        {"Dither", 2, [] { return DitherEffect::withColorFlag(true, "bayer.png"); }},
        {"Crosshatch", 2, [] { return CrosshatchEffect::multiEffectList().front(); }},
        {"RandomDither", 2, [] { return std::make_shared<RandomDitherEffect>(); }},
        {"TonalMapGrey", 2, [] { return TonalMapEffect::withColorFlag(false); }},
        {"TonalMapColor", 2, [] { return TonalMapEffect::withColorFlag(true); }},
        {"Canvas", 2, [] { return CanvasEffect::withFile("canvas2.jpg"); }},
        {"Charcoal", 2, [] { return CharcoalEffect::withFile("charcoal.jpg", true); }},
        {"PaperSketch", 2, [] { return PaperSketchEffect::withName("linedpaper.jpg"); }},
        {"Toon", 2, [] { return std::make_shared<ToonEffect>(); }},
        {"HalftoneColor", 3, [] { return std::make_shared<HalftoneEffect>(); }},
        {"HalftoneColorSketch", 4, [] { return withSketch(std::make_shared<HalftoneEffect>()); }},
    };
    return table;
}

void benchmarkSketchLook(benchmark::State& state, const SketchLook& look) {
    GLBenchScope gl(state);
    if (!gl) return;
    TexturedQuadPass reference(1280, 720);
    if (!reference.isValid()) {
        state.SkipWithError("the textured-quad pass cannot be built");
        return;
    }
    Shader::loadSharedShaders();
    auto cache = TextureCache::create(benchGLContext());
    for (const char* file : {"bayer.png", "crosshatch.png", "tonalmap1.png", "canvas2.jpg", "charcoal.jpg", "linedpaper.jpg"})
        TextureFile::cachedTextureFile(file)->setSynchronous(true);
    auto frames = std::make_shared<CountedFrames>();
    EffectEnvironment::setCurrent(frames);
    std::shared_ptr<Effect> effect = look.make();
    effect->createShader();
    effect->setup();
    effect->setSize({1280, 720});
    effect->setFullSize({1280, 720});
    effect->setStableSize({1280, 720});
    effect->setFullScreen(true);
    auto drawLook = [&] {
        reference.bindTarget();
        glClear(GL_COLOR_BUFFER_BIT);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, reference.sourceTexture());
        effect->advanceTime(1.0f / 60, ++frames->frame);
        effect->draw();
    };
    drawLook();
    const auto drawReference = [&] { reference.draw(); };
    PassPairs pairs;
    timePairs(state, pairs, drawLook, drawReference);
    reportPairs(state, pairs, look.limit);
    for (GLuint index = 0; index < 8; ++index) glDisableVertexAttribArray(index);
    EffectEnvironment::setCurrent(nullptr);
    cache->flush(true);
}

[[maybe_unused]] const bool registered = [] {
    for (const SketchLook& look : sketchLooks())
        benchmark::RegisterBenchmark((std::string("BM_SketchLook_") + look.name + "_1280x720").c_str(),
                                     [&look](benchmark::State& state) { benchmarkSketchLook(state, look); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    return true;
}();

} // namespace
