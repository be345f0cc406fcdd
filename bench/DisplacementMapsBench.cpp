// The displacement-map effects at 1280 x 720 against the plain textured-quad pass in the same run
// (the counter "ratio", EffectBench.h), each with its aim as the counter "budget": the one-quad
// map effects at most 2 times the plain pass, also while a 256 Voronoi map is being built on the
// texture queue; a fractal drag frame (the half-size map built again, then the picture drawn) 3;
// noise pick and rect flow (the picture drawn and the map stepped) 3.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/support/EffectBench.h"
#include "effects/shape/tiles/FractalEffect.h"
#include "effects/shape/tiles/FractalFormulas.h"
#include "effects/shape/tiles/VoronoiMosaicEffect.h"

namespace {

struct Row {
    const char* className;
    double budget;
};

const std::vector<Row>& rows() {
    static const std::vector<Row> table = {
        {"TiledStrokesEffect", 2}, {"TiledNoiseEffect", 2},    {"TiledSpiralEffect", 2},
        {"TiledSwirlEffect", 2},   {"TiledRotateEffect", 2},   {"TiledDotsEffect", 2},
        {"TiledDisplacementSquaresEffect", 2},                 {"VoronoiMosaicEffect", 2},
        {"VoronoiGlassEffect", 2}, {"FractalEffect", 2},       {"NoisePickEffect", 3},
        {"RectFlowEffect", 3},
    };
    return table;
}

void benchmarkMap(benchmark::State& state, const Row& row) {
    EffectPassOptions options;
    options.budget = row.budget;
    benchmarkClassPass(state, row.className, options);
}

// Every pass empties the map, so a new 256 build is always running (one at a time) while the
// picture is drawn through the map.
void benchmarkVoronoiBuild(benchmark::State& state) {
    auto effect = std::make_shared<VoronoiMosaicEffect>();
    EffectPassOptions options;
    options.budget = 2;
    options.beforePass = [effect] { effect->flushCache(); };
    benchmarkEffectPass(state, [effect] { return effect; }, options);
}

// Every pass is a drag frame: the map is built again at half size before the picture's draw.
void benchmarkFractalDrag(benchmark::State& state) {
    auto effect = std::make_shared<FractalEffect>(fractal::formula('A'), 0.8f, 0.0f, 0.0f);
    auto step = std::make_shared<int>(0);
    EffectPassOptions options;
    options.budget = 3;
    options.beforePass = [effect, step] {
        if (*step == 0) effect->tapAtPoint({0, 0});
        effect->dragToPoint({0.001f * static_cast<float>(++*step % 100), 0});
    };
    benchmarkEffectPass(state, [effect] { return effect; }, options);
}

[[maybe_unused]] const bool registered = [] {
    for (const Row& row : rows()) {
        benchmark::RegisterBenchmark((std::string("BM_DisplacementMap_") + row.className + "_1280x720").c_str(),
                                     [&row](benchmark::State& state) { benchmarkMap(state, row); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    benchmark::RegisterBenchmark("BM_DisplacementMap_VoronoiMosaicDuringBuild_1280x720", benchmarkVoronoiBuild)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("BM_DisplacementMap_FractalDragFrame_1280x720", benchmarkFractalDrag)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    return true;
}();

} // namespace
