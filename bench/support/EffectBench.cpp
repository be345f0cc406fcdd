#include "bench/support/EffectBench.h"

#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/support/GLBench.h"
#include "engine/effect/Effect.h"
#include "engine/render/Shader.h"

namespace {

constexpr int width = 1280, height = 720;

} // namespace

double timeGLPass(const std::function<void()>& draw) {
    glFinish();
    const auto start = std::chrono::steady_clock::now();
    draw();
    glFinish();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void benchmarkEffectPass(benchmark::State& state, const std::function<std::shared_ptr<Effect>()>& make,
                         double budget) {
    GLBenchScope gl(state);
    if (!gl) return;
    TexturedQuadPass reference(width, height);
    if (!reference.isValid()) {
        state.SkipWithError("the textured-quad pass cannot be built");
        return;
    }
    Shader::loadSharedShaders();
    std::shared_ptr<Effect> effect = make();
    const platform::Size size{width, height};
    effect->setSize(size);
    effect->setFullSize(size);
    effect->setStableSize(size);
    effect->setFullScreen(true);
    effect->createShader();
    effect->setup();
    std::int64_t frame = 0;
    auto drawEffect = [&] {
        reference.bindTarget();
        glClear(GL_COLOR_BUFFER_BIT);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, reference.sourceTexture());
        effect->advanceTime(1.0f / 60, ++frame);
        effect->draw();
    };
    drawEffect();
    // The two passes take turns, so that whatever else loads the machine weighs on both alike.
    double effectSeconds = 0, referenceSeconds = 0;
    int passes = 0;
    for (auto _ : state) {
        effectSeconds += timeGLPass(drawEffect);
        referenceSeconds += timeGLPass([&] { reference.draw(); });
        ++passes;
    }
    state.counters["ratio"] = referenceSeconds > 0 ? effectSeconds / referenceSeconds : 0;
    state.counters["reference_ms"] = passes ? referenceSeconds / passes * 1000 : 0;
    if (budget > 0) state.counters["budget"] = budget;
    for (GLuint index = 0; index < 8; ++index) glDisableVertexAttribArray(index);
}
