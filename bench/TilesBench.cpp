// The cell, wall and mosaic effects at 1280 x 720 against the plain textured-quad pass in the same
// run (the counter "ratio", EffectBench.h), each with its aim as the counter "budget": one-pass
// effects at most 2 times the plain pass; the pixelate with its plain copy, the censor and the
// illusion (two passes) 3; the pixelate's sketch variant 3.5; the mosaic zoom (up to three
// passes) 4; the triangle mosaic, its refinement on the CPU included, 3.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench/support/EffectBench.h"
#include "effects/shape/tiles/IllusionEffect.h"
#include "effects/shape/tiles/PixelateEffect.h"
#include "engine/effect/EffectEnvironment.h"
#include "platform/foundation/ClassRegistry.h"

namespace {

// A CPU copy with detail everywhere (a fine checkerboard of colours), so that the triangle mosaic
// keeps splitting.
class CheckedSource : public EffectEnvironment {
public:
    bool gotSourceData() const override { return true; }
    std::optional<SourcePixel> sourcePixelAt(float x, float y) const override {
        const bool odd = (static_cast<int>(x * 32) + static_cast<int>(y * 32)) % 2 != 0;
        return odd ? SourcePixel{230, 40, 90} : SourcePixel{20, 200, 60};
    }
};

struct Row {
    const char* name;
    std::function<std::shared_ptr<Effect>()> make;
    double budget;
};

std::function<std::shared_ptr<Effect>()> byName(const char* className) {
    return [className] { return platform::ClassRegistry::shared().createAs<Effect>(className); };
}

std::shared_ptr<Effect> pixelate(bool addPlain, bool sketch) {
    auto effect = std::make_shared<PixelateEffect>(0.0f, 0.0f);
    effect->setAddPlain(addPlain);
    effect->setSketch(sketch);
    return effect;
}

const std::vector<Row>& rows() {
    static const std::vector<Row> table = {
        {"Pixelate", [] { return pixelate(false, false); }, 2},
        {"PixelatePlain", [] { return pixelate(true, false); }, 3},
        {"PixelateSketch", [] { return pixelate(false, true); }, 3.5},
        {"PixelateHorizontal", byName("PixelateHorizontalEffect"), 2},
        {"Mosaic", byName("MosaicEffect"), 2},
        {"PixelCensor", byName("PixelCensorEffect"), 3},
        {"MosaicZoom", byName("MosaicZoomEffect"), 4},
        {"ShampooCommercial", byName("ShampooCommercialEffect"), 2},
        {"MultiWall", byName("MultiWallEffect"), 2},
        {"Subdivision", byName("SubdivisionEffect"), 2},
        {"Checkerboard", byName("CheckerboardEffect"), 2},
        {"DiagonalSplit", byName("DiagonalSplitEffect"), 2},
        {"Illusion", [] { return std::make_shared<IllusionEffect>(20, 0); }, 3},
        {"Asteroids", byName("AsteroidsEffect"), 2},
        {"TiledMatrix", byName("TiledMatrixEffect"), 2},
        {"BlitSpin", byName("BlitSpinEffect"), 2},
        {"BlitFlip", byName("BlitFlipEffect"), 2},
        {"SplitReverse", byName("SplitReverseEffect"), 2},
        {"TileMosaic", byName("TileMosaicEffect"), 3},
        {"PuzzleMosaic", byName("PuzzleMosaicEffect"), 2},
    };
    return table;
}

[[maybe_unused]] const bool registered = [] {
    for (const Row& row : rows()) {
        benchmark::RegisterBenchmark((std::string("BM_Tiles_") + row.name + "_1280x720").c_str(),
                                     [&row](benchmark::State& state) {
                                         EffectEnvironment::setCurrent(std::make_shared<CheckedSource>());
                                         benchmarkEffectPass(state, row.make, {.budget = row.budget});
                                         EffectEnvironment::setCurrent(nullptr);
                                     })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    return true;
}();

} // namespace
