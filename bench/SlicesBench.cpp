// The effects that cut the picture into moving pieces at 1280 x 720 against the plain
// textured-quad pass in the same run (the counter "ratio", EffectBench.h), each with its aim as
// the counter "target": the strips, slices, collage, pie and tiled border (one pass of pieces) at
// most 2 times the plain pass; the arty panels with bordered windows (each border a pass of its
// own program) 2.5.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/EffectBench.h"
#include "effects/shape/slices/ArtyPanelsEffect.h"

namespace {

struct Row {
    const char* name;
    const char* className;
    int layout;  // the arty panels' layout; -1: the class as the effect list shows it
    double budget;
};

const std::vector<Row>& rows() {
    static const std::vector<Row> table = {
        {"Strips", "StripsEffect", -1, 2},
        {"SlidingSlices", "SlidingSlicesEffect", -1, 2},
        {"Collage", "CollageEffect", -1, 2},
        {"PieSections", "PieSectionsEffect", -1, 2},
        {"TiledBorder", "TiledBorderEffect", -1, 2},
        {"ArtyPanelsBorderedWindows", "ArtyPanelsEffect", 4, 2.5},
        {"ArtyPanelsGrid", "ArtyPanelsEffect", 11, 2.5},
    };
    return table;
}

[[maybe_unused]] const bool registered = [] {
    for (const Row& row : rows()) {
        benchmark::RegisterBenchmark((std::string("BM_Slices_") + row.name + "_1280x720").c_str(),
                                     [&row](benchmark::State& state) {
                                         if (row.layout < 0) {
                                             benchmarkClassPass(state, row.className, {.budget = row.budget});
                                             return;
                                         }
                                         const int layout = row.layout;
                                         benchmarkEffectPass(
                                             state, [layout] { return std::make_shared<ArtyPanelsEffect>(layout); },
                                             {.budget = row.budget});
                                     })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    return true;
}();

} // namespace
