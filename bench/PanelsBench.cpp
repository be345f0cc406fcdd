// The panel, trail and wall effects at 1280 x 720 against the plain textured-quad pass in the same
// run (the counter "ratio", EffectBench.h); a group draws the variant the effect list shows first
// (for the panels the random shapes, code -1; for the trails ten copies). The aims: the flying,
// approaching and rolling panels at most 2.5 times the plain pass; the trails 3; the walls at
// their zoom of 4 2.5; the tilted wall of discs at the largest zoom, 25, thousands of cells, 8.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/support/EffectBench.h"
#include "effects/shape/panels/MultiWall3Effect.h"

namespace {

struct Row {
    const char* className;
    double budget;
};

const std::vector<Row>& rows() {
    static const std::vector<Row> table = {
        {"FlyingPanelsEffect", 2.5},   {"FlyingPanels2Effect", 2.5}, {"ApproachingPanelsEffect", 2.5},
        {"ApproachingPanels2Effect", 2.5}, {"RollingCirclesEffect", 2.5}, {"DocPentagramEffect", 3},
        {"DocCircleEffect", 3},        {"MultiWall2Effect", 2.5},    {"MultiWall3Effect", 2.5},
    };
    return table;
}

void benchmarkPanels(benchmark::State& state, const Row& row) {
    EffectPassOptions options;
    options.depth = true;
    options.budget = row.budget;
    benchmarkClassPass(state, row.className, options);
}

// The tilted floor of still discs with the shapes at their smallest.
void benchmarkDenseFloor(benchmark::State& state) {
    std::shared_ptr<MultiWall3Effect> floor;
    EffectPassOptions options;
    options.depth = true;
    options.budget = 8;
    options.beforePass = [&floor] {
        if (floor) floor->setZoom(MultiWall2Effect::maxZoom);
    };
    benchmarkEffectPass(
        state,
        [&floor] {
            floor = std::make_shared<MultiWall3Effect>(2);
            return floor;
        },
        options);
}

[[maybe_unused]] const bool registered = [] {
    for (const Row& row : rows())
        benchmark::RegisterBenchmark((std::string("BM_Panels_") + row.className + "_1280x720").c_str(),
                                     [&row](benchmark::State& state) { benchmarkPanels(state, row); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    benchmark::RegisterBenchmark("BM_Panels_MultiWall3Effect_discs_zoom25_1280x720", benchmarkDenseFloor)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    return true;
}();

} // namespace
