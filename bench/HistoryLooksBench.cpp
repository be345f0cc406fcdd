#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/GLBench.h"
#include "effects/time/BloomEffect.h"
#include "effects/time/BlurPaintEffect.h"
#include "effects/time/DilateEffect.h"
#include "effects/time/DisplacedBlurEffect.h"
#include "effects/time/ErodeEffect.h"
#include "effects/time/FilmEffect.h"
#include "effects/time/FlixelEffect.h"
#include "effects/time/MaxBlurEffect.h"
#include "effects/time/MinBlurEffect.h"
#include "effects/time/MotionBlurEffect.h"
#include "effects/time/MotionDetectorEffect.h"
#include "effects/time/PaintEffect.h"
#include "effects/time/PencilSketchEffect.h"
#include "effects/time/RainbowBlurEffect.h"
#include "effects/time/SlowMotionEffect.h"
#include "effects/time/SnapshotsEffect.h"
#include "effects/time/TimeDecayEffect.h"
#include "effects/time/TimeLapseEffect.h"
#include "effects/time/WangChungEffect.h"
#include "engine/render/RenderPassServices.h"
#include "engine/render/Shader.h"

// The looks that keep pictures between frames at 1280 x 720, each against the plain textured pass
// of the same size drawn as often in the same run: the counter "ratio" is the look's time over the
// reference time. Without a source every draw counts as a new frame, so the unsharp family blurs
// in every draw; the painting looks get a stroke (or a disc) in every frame.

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
    // What the user does between two frames, if anything.
    std::function<void(Effect&, int)> touch;
};

void stroke(Effect& effect, int frame) {
    const float x = static_cast<float>(frame % 100) * 0.03f - 1.5f;
    effect.dragToPoint({x, 0.3f * static_cast<float>(frame % 7) - 0.9f});
}

const std::vector<Look>& looks() {
    static const std::vector<Look> table = {
        {"MaxBlur", [] { return std::make_shared<MaxBlurEffect>(); }, nullptr},
        {"MinBlur", [] { return std::make_shared<MinBlurEffect>(); }, nullptr},
        {"PencilSketch", [] { return PencilSketchEffect::withColor(false, false); }, nullptr},
        {"PencilSketchColour", [] { return PencilSketchEffect::withColor(true, true); }, nullptr},
        {"Bloom", [] { return std::make_shared<BloomEffect>(); }, nullptr},
        {"Dilate4", [] { return std::make_shared<DilateEffect>(4); }, nullptr},
        {"Dilate7", [] { return std::make_shared<DilateEffect>(7); }, nullptr},
        {"Erode4", [] { return std::make_shared<ErodeEffect>(4); }, nullptr},
        {"Erode7", [] { return std::make_shared<ErodeEffect>(7); }, nullptr},
        {"MotionBlur", [] { return std::make_shared<MotionBlurEffect>(); }, nullptr},
        {"MotionDetector", [] { return MotionDetectorEffect::withBlue(1); }, nullptr},
        {"DisplacedBlur", [] { return std::make_shared<DisplacedBlurEffect>(); }, nullptr},
        {"RainbowBlur", [] { return std::make_shared<RainbowBlurEffect>(); }, nullptr},
        {"TimeDecay", [] { return std::make_shared<TimeDecayEffect>(); }, nullptr},
        {"Snapshots", [] { return std::make_shared<SnapshotsEffect>(3, 3); }, nullptr},
        {"TimeLapse", [] { return std::make_shared<TimeLapseEffect>(); }, nullptr},
        {"SlowMotion", [] { return std::make_shared<SlowMotionEffect>(); }, nullptr},
        {"WangChung", [] { return std::make_shared<WangChungEffect>(); }, nullptr},
        {"Film", [] { return std::make_shared<FilmEffect>(); }, nullptr},
        {"Paint", [] { return std::make_shared<PaintEffect>(); }, stroke},
        {"Flixel", [] { return std::make_shared<FlixelEffect>(); }, stroke},
        {"BlurPaint", [] { return std::make_shared<BlurPaintEffect>(); }, stroke},
    };
    return table;
}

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
        RenderPassServices::beginPass();
        reference.bindTarget();
        glClear(GL_COLOR_BUFFER_BIT);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, reference.sourceTexture());
        if (look.touch) look.touch(*effect, static_cast<int>(frame));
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
    effect->flushCache();
    glDisable(GL_BLEND);
    for (GLuint index = 0; index < 8; ++index) glDisableVertexAttribArray(index);
}

[[maybe_unused]] const bool registered = [] {
    for (const Look& look : looks())
        benchmark::RegisterBenchmark((std::string("BM_HistoryLook_") + look.name + "_1280x720").c_str(),
                                     [&look](benchmark::State& state) { benchmarkLook(state, look); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    return true;
}();

} // namespace
