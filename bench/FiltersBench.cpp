/*
 * Times a table of filter effects drawn at 1280 x 720 against the plain pass, with one benchmark
 * row per filter. The rows are registered while static objects are initialised, so they need no
 * call from main. When a row runs, it makes a synthetic source the current environment, hands the
 * row's factory and budget to benchmarkEffectPass, and then takes the source away again.
 */
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/EffectBench.h"
#include "effects/filters/BrelvoEffect.h"
#include "effects/filters/ChromaKeyEffect.h"
#include "effects/filters/ColorSeparationEffect.h"
#include "effects/filters/CubismEffect.h"
#include "effects/filters/EmbossEffect.h"
#include "effects/filters/EngravingEffect.h"
#include "effects/filters/HideEffect.h"
#include "effects/filters/HueSelectEffect.h"
#include "effects/filters/HueShiftEffect.h"
#include "effects/filters/LitEmbossEffect.h"
#include "effects/filters/LumSelectEffect.h"
#include "effects/filters/MaxValueEffect.h"
#include "effects/filters/MovingDotsEffect.h"
#include "effects/filters/QuantizeColorsEffect.h"
#include "effects/filters/RainbowEffect.h"
#include "effects/filters/SaturateEffect.h"
#include "effects/filters/SparkleEffect.h"
#include "effects/filters/TVEffect.h"
#include "effects/filters/TapColorEffect.h"
#include "effects/filters/ThresholdEffect.h"
#include "effects/filters/ValueInvertEffect.h"
#include "engine/effect/EffectEnvironment.h"

namespace {

// A source whose small CPU copy (128 x 128, as the camera keeps) is a colour pattern, so that the
// effects that read it do their sampling work.
class SampledSource : public EffectEnvironment {
public:
    static constexpr int side = 128;

    // Pixels go in row by row with x running fastest, the order sourcePixelAt indexes by. With
    // side at 128 the first two channels peak at 2 * 127 = 254 and fit a byte; a larger side would
    // make them wrap.
    SampledSource() {
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                pixels_.push_back({std::uint8_t(2 * x), std::uint8_t(2 * y), std::uint8_t((x * y) & 0xff)});
    }
    bool gotSourceData() const override { return true; }
    // The picture on the GL side: the reference's source.
    float sourceWidth() const override { return 1280; }
    float sourceHeight() const override { return 720; }
    // Takes x and y as fractions of the picture: (0.5, 0.25) gives px 64 and py 32, so index 32 *
    // 128 + 64 = 4160. That pixel is {128, 64, 0}, because 64 * 32 = 2048 has a zero low byte.
    std::optional<SourcePixel> sourcePixelAt(float x, float y) const override {
        const int px = static_cast<int>(x * side), py = static_cast<int>(y * side);
        // Points outside get the first pixel, not an empty optional. Exactly 1.0 is outside, as it
        // gives 128, while -0.005 is cut to column 0 by the cast and still passes.
        if (px < 0 || px >= side || py < 0 || py >= side) return pixels_.front();
        return pixels_[static_cast<std::size_t>(py * side + px)];
    }

private:
    std::vector<SourcePixel> pixels_;
};

struct Filter {
    const char* name;
    std::function<std::shared_ptr<Effect>()> make;
    // How many times the plain pass the effect may cost.
    double budget;
};

template <class T>
std::function<std::shared_ptr<Effect>()> plain() {
    // Makes a new effect on every call and only constructs it; createShader and setup are not
    // called here.
    return [] { return std::make_shared<T>(); };
}

const std::vector<Filter>& filters() {
    // Built on first use and const from then on, so its elements never move and the benchmarks can
    // hold references to them.
    static const std::vector<Filter> table = {
        {"Saturate", plain<SaturateEffect>(), 2},
        {"QuantizeColors", [] { return QuantizeColorsEffect::withQuant(4, 1); }, 2},
        {"HueShift", [] { return HueShiftEffect::withVector(4, 4); }, 2},
        {"HueSelect", plain<HueSelectEffect>(), 2},
        {"LumSelect", plain<LumSelectEffect>(), 2},
        {"Threshold", plain<ThresholdEffect>(), 2},
        {"MaxValue", plain<MaxValueEffect>(), 2},
        {"Emboss", plain<EmbossEffect>(), 2},
        {"LitEmboss", plain<LitEmbossEffect>(), 2},
        {"Engraving", [] { return EngravingEffect::withColorFlag(true); }, 2},
        {"ColorSeparation", [] { return ColorSeparationEffect::withColor(true); }, 2},
        {"Brelvo", plain<BrelvoEffect>(), 2},
        {"TV", [] { return TVEffect::withSelection(0); }, 2},
        {"ValueInvert", plain<ValueInvertEffect>(), 2},
        {"Rainbow", plain<RainbowEffect>(), 2},
        {"TapColor", plain<TapColorEffect>(), 2},
        {"ChromaKey", plain<ChromaKeyEffect>(), 2},
        {"Hide", plain<HideEffect>(), 2},
        {"Sparkle", plain<SparkleEffect>(), 2},
        {"MovingDots", plain<MovingDotsEffect>(), 2},
        // About twelve translucent squares cover each pixel.
        {"Cubism", plain<CubismEffect>(), 12},
    };
    return table;
}

[[maybe_unused]] const bool registered = [] {
    for (const Filter& filter : filters())
        benchmark::RegisterBenchmark((std::string("BM_Filter_") + filter.name + "_1280x720").c_str(),
                                     [&filter](benchmark::State& state) {
                                         // Set before the pass is timed, so that the effect finds
                                         // the colour pattern from its first draw; each run gets
                                         // its own source.
                                         EffectEnvironment::setCurrent(std::make_shared<SampledSource>());
                                         EffectPassOptions options;
                                         options.budget = filter.budget;
                                         benchmarkEffectPass(state, filter.make, options);
                                         // Cleared so that the pattern does not stay current for
                                         // the benchmarks that follow.
                                         EffectEnvironment::setCurrent(nullptr);
                                     })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    return true;
}();

} // namespace
