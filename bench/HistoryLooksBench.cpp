/*
 * Times looks that build on earlier frames, one benchmark row per look, registered during static
 * initialisation. No capture runs here, so benchmarkLook plays the frame loop: a BenchFrames
 * object is the current environment, and a hook before each pass begins the pass, advances the
 * frame number and, for painting looks, drags a point over the picture. The hook and the factory
 * share one effect pointer, so the drag reaches the very effect being drawn.
 */
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/EffectBench.h"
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
#include "engine/effect/EffectEnvironment.h"
#include "engine/render/RenderPassServices.h"

// The looks that keep pictures between frames at 1280 x 720 against the plain textured pass.
// Every pass is a new source frame, so the unsharp family blurs in every pass, and the painting
// looks get a stroke (or a disc) in every pass.

namespace {

// The frame loop of the benchmark: one source frame a pass, of the reference's source size.
class BenchFrames : public EffectEnvironment {
public:
    std::int64_t sourceFrameNumber() const override { return frame; }
    float sourceWidth() const override { return 1280; }
    float sourceHeight() const override { return 720; }
    // Public so that the hook in benchmarkLook can advance it; the hook adds one before drawing,
    // so the first pass sees frame 1.
    std::int64_t frame = 0;
};

struct Look {
    const char* name;
    std::function<std::shared_ptr<Effect>()> make;
    double budget;
    // Rows that leave this out get false; true makes the hook drag on the effect.
    bool paints = false;
};

template <class T, class... Args>
std::function<std::shared_ptr<Effect>()> made(Args... args) {
    // Captures the arguments by value because the factory runs long after made has returned:
    // made<DilateEffect>(4) keeps its 4 until the row runs.
    return [=] { return std::make_shared<T>(args...); };
}

const std::vector<Look>& looks() {
    // The Dilate and Erode budgets grow with their argument: 5 for 4, and 8 for 7.
    static const std::vector<Look> table = {
        {"MaxBlur", made<MaxBlurEffect>(), 3},
        {"MinBlur", made<MinBlurEffect>(), 3},
        {"PencilSketch", [] { return PencilSketchEffect::withColor(false, false); }, 2.5},
        {"PencilSketchColour", [] { return PencilSketchEffect::withColor(true, true); }, 2.5},
        {"Bloom", made<BloomEffect>(), 2.5},
        {"Dilate4", made<DilateEffect>(4), 5},
        {"Dilate7", made<DilateEffect>(7), 8},
        {"Erode4", made<ErodeEffect>(4), 5},
        {"Erode7", made<ErodeEffect>(7), 8},
        {"MotionBlur", made<MotionBlurEffect>(), 3},
        {"MotionDetector", [] { return MotionDetectorEffect::withBlue(1); }, 3},
        {"DisplacedBlur", made<DisplacedBlurEffect>(), 3},
        {"RainbowBlur", made<RainbowBlurEffect>(), 4},
        {"TimeDecay", made<TimeDecayEffect>(), 3},
        {"Snapshots", made<SnapshotsEffect>(3, 3), 2},
        {"TimeLapse", made<TimeLapseEffect>(), 2},
        {"SlowMotion", made<SlowMotionEffect>(), 2},
        {"WangChung", made<WangChungEffect>(), 2},
        {"Film", made<FilmEffect>(), 3},
        {"Paint", made<PaintEffect>(), 2, true},
        {"Flixel", made<FlixelEffect>(), 2.5, true},
        {"BlurPaint", made<BlurPaintEffect>(), 3, true},
    };
    return table;
}

void benchmarkLook(benchmark::State& state, const Look& look) {
    auto frames = std::make_shared<BenchFrames>();
    EffectEnvironment::setCurrent(frames);
    // Declared ahead of the hook, which captures it by reference, and filled by the factory passed
    // to benchmarkEffectPass.
    std::shared_ptr<Effect> effect;
    EffectPassOptions options;
    options.budget = look.budget;
    options.beforePass = [&] {
        RenderPassServices::beginPass();
        ++frames->frame;
        // This check comes after beginPass and the frame count, which every look needs. The
        // pointer is null until the factory has run.
        if (!look.paints || !effect) return;
        const auto step = static_cast<float>(frames->frame % 100);
        // x moves from -1.5 to 1.47 over 100 frames while y cycles through seven heights from -0.9
        // to 0.9. Frame 10 gives (-1.2, 0), and the path repeats after 700 frames.
        effect->dragToPoint({step * 0.03f - 1.5f, 0.3f * static_cast<float>(frames->frame % 7) - 0.9f});
    };
    benchmarkEffectPass(state, [&] { return effect = look.make(); }, options);
    // Flushed while BenchFrames is still the current environment; the pointer stays null if the
    // factory was never called.
    if (effect) effect->flushCache();
    EffectEnvironment::setCurrent(nullptr);
}

[[maybe_unused]] const bool registered = [] {
    // The lambda keeps a reference to the row, which stays valid because the table is static and
    // const.
    for (const Look& look : looks())
        benchmark::RegisterBenchmark((std::string("BM_HistoryLook_") + look.name + "_1280x720").c_str(),
                                     [&look](benchmark::State& state) { benchmarkLook(state, look); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    return true;
}();

} // namespace
