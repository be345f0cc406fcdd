#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/support/GLBench.h"
#include "engine/effect/EffectEnvironment.h"
#include "engine/effect/NormalEffect.h"
#include "engine/render/Shader.h"

namespace {

// The seconds that `passes` calls of `draw` take once the GPU has done them.
template <class Draw>
double timePasses(int passes, Draw draw) {
    glFinish();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < passes; ++i) {
        draw();
        glFlush();
    }
    glFinish();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

// The plain picture through the whole effect preparation, against the reference pass of the same
// size drawn as often in the same run: the counter "ratio" is effect time over reference time.
static void BM_NormalEffect_1280x720(benchmark::State& state) {
    GLBenchScope gl(state);
    if (!gl) return;
    TexturedQuadPass reference(1280, 720);
    if (!reference.isValid()) {
        state.SkipWithError("the textured-quad pass cannot be built");
        return;
    }
    Shader::loadSharedShaders();
    auto effect = std::make_shared<NormalEffect>();
    effect->createShader();
    effect->setup();
    effect->setSize({1280, 720});
    effect->setFullScreen(true);
    if (!effect->shader()) {
        state.SkipWithError("the simple texture program is missing");
        return;
    }
    auto drawEffect = [&] {
        reference.bindTarget();
        glClear(GL_COLOR_BUFFER_BIT);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, reference.sourceTexture());
        effect->draw();
    };
    drawEffect();
    double effectSeconds = 0;
    int passes = 0;
    for (auto _ : state) {
        effectSeconds += timePasses(1, drawEffect);
        ++passes;
    }
    double referenceSeconds = 0;
    for (int i = 0; i < passes; ++i) referenceSeconds += timePasses(1, [&] { reference.draw(); });
    state.counters["ratio"] = referenceSeconds > 0 ? effectSeconds / referenceSeconds : 0;
    state.counters["reference_ms"] = passes ? referenceSeconds / passes * 1000 : 0;
    for (GLuint index = 0; index < 8; ++index) glDisableVertexAttribArray(index);
}
BENCHMARK(BM_NormalEffect_1280x720)->Unit(benchmark::kMillisecond)->UseRealTime();
