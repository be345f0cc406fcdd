#include <benchmark/benchmark.h>

#include "bench/support/GLBench.h"

// The reference pass: later benchmarks report their speed against it.
static void BM_TexturedQuadPass_1280x720(benchmark::State& state) {
    GLBenchScope gl(state);
    if (!gl) {
        return;
    }
    TexturedQuadPass pass(1280, 720);
    if (!pass.isValid()) {
        state.SkipWithError("the textured-quad pass cannot be built");
        return;
    }
    pass.draw();
    glFinish();
    for (auto _ : state) {
        pass.draw();
        // Each pass is a frame of its own, as a present would make it; without
        // the flush the driver may drop a cleared-over pass unrendered.
        glFlush();
    }
    // The passes queued above only count once the GPU has done them.
    glFinish();
    state.counters["passes"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TexturedQuadPass_1280x720)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_TexturedQuadPassWithReadPixels_1280x720(benchmark::State& state) {
    GLBenchScope gl(state);
    if (!gl) {
        return;
    }
    TexturedQuadPass pass(1280, 720);
    if (!pass.isValid()) {
        state.SkipWithError("the textured-quad pass cannot be built");
        return;
    }
    for (auto _ : state) {
        pass.draw();
        pass.readPixels();
        glFinish();
        benchmark::DoNotOptimize(pass.pixels().data());
    }
    state.counters["passes"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * pass.width() * pass.height() * 4);
}
BENCHMARK(BM_TexturedQuadPassWithReadPixels_1280x720)->Unit(benchmark::kMillisecond)->UseRealTime();
