/*
 * Builds an effect, draws it into the reference pass's own target and times it in turn with that
 * reference. benchmarkClassPass decides between a single object and a variant group and hands a
 * factory to benchmarkEffectPass, which prepares the GL state and the effect and passes a draw
 * closure on to benchmarkPassAgainstReference. The GL scope comes before any GL object, because it
 * holds the lock for as long as the others live.
 */
#include "bench/support/EffectBench.h"

#include <benchmark/benchmark.h>

#include "bench/support/GLBench.h"
#include "bench/support/PairCounters.h"
#include "bench/support/PassPairs.h"
#include "engine/effect/Effect.h"
#include "engine/effect/MultiEffect.h"
#include "engine/render/Shader.h"
#include "platform/foundation/ClassRegistry.h"

void benchmarkPassAgainstReference(benchmark::State& state, TexturedQuadPass& reference,
                                   const std::function<void()>& draw, double budget) {
    // One draw outside the pairs, so that work done only on first use, such as a driver's late
    // shader compilation, is not timed.
    draw();
    PassPairs pairs;
    timePairs(state, pairs, draw, [&] { reference.draw(); });
    reportPairs(state, pairs, budget);
}

void benchmarkEffectPass(benchmark::State& state, const std::function<std::shared_ptr<Effect>()>& make,
                         const EffectPassOptions& options) {
    GLBenchScope gl(state);
    if (!gl) return;
    TexturedQuadPass reference(options.width, options.height);
    if (!reference.isValid()) {
        state.SkipWithError("the textured-quad pass cannot be built");
        return;
    }
    if (!Shader::simpleTextureShader()) Shader::loadSharedShaders();
    GLuint depth = 0;
    if (options.depth) {
        reference.bindTarget();
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, options.width, options.height);
        // Attaches to whichever framebuffer is bound, hence bindTarget above. The reference then
        // draws into the same target, depth attachment included.
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    }
    std::shared_ptr<Effect> effect = make();
    if (!effect) {
        state.SkipWithError("the effect cannot be made");
        return;
    }
    const platform::Size size{static_cast<float>(options.width), static_cast<float>(options.height)};
    effect->setSize(size);
    effect->setFullSize(size);
    effect->setStableSize(size);
    effect->setFullScreen(true);
    if (options.setUp) {
        effect->createShader();
        effect->setup();
    }
    std::int64_t frame = 0;
    auto drawEffect = [&] {
        // Bound anew for every pass, since an effect may leave another framebuffer, viewport or
        // texture behind.
        reference.bindTarget();
        glClear(GL_COLOR_BUFFER_BIT | (options.depth ? GL_DEPTH_BUFFER_BIT : 0));
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, reference.sourceTexture());
        if (options.beforePass) options.beforePass();
        // Time moves a fixed 1/60 s per draw, so 60 draws are one second of animation however slow
        // the machine is. The first frame number is 1.
        effect->advanceTime(1.0f / 60, ++frame);
        effect->draw();
    };
    // The row's time is the effect's alone; the reference's turns are left out of it.
    benchmarkPassAgainstReference(state, reference, drawEffect, options.budget);
    // The context outlives the row, so state left on by this effect would reach the next one.
    // Eight is the number of attributes that OpenGL ES 2 guarantees.
    for (GLuint index = 0; index < 8; ++index) glDisableVertexAttribArray(index);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    if (depth) glDeleteRenderbuffers(1, &depth);
}

void benchmarkClassPass(benchmark::State& state, const std::string& className, EffectPassOptions options) {
    const auto& registry = platform::ClassRegistry::shared();
    // A class that answers both operations counts as a single effect: the second one overrules the
    // first.
    const bool group = registry.respondsToClassOperation(className, multiEffectListOperationName) &&
                       !registry.respondsToClassOperation(className, notMultiEffectOperationName);
    options.setUp = !group;
    benchmarkEffectPass(
        state,
        [&]() -> std::shared_ptr<Effect> {
            if (!group) return registry.createAs<Effect>(className);
            auto multi = std::make_shared<MultiEffect>();
            multi->setupWithArg(className);
            return multi;
        },
        options);
}
