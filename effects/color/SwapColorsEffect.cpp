/*
 * Recolours the picture with one constant 4 x 4 matrix, either a channel permutation or an
 * equal-weight grey. The permutation number is fixed when the effect is made, setup turns it into
 * the matrix, and loadAttribs uploads that matrix. The shader has to exist before setup runs,
 * because setup also looks up the uniform's location.
 */
#include "effects/color/SwapColorsEffect.h"

#include <GLES2/gl2.h>

#include <array>
#include <mutex>

#include "engine/effect/SharedLooks.h"
#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(SwapColorsEffect, StandardEffect)
    .classOperation(multiEffectListOperationName,
                    MultiEffectListOperation([](const std::string&) { return SwapColorsEffect::multiEffectList(); }))
    .classOperation(blackAndWhiteEffectOperationName, BlackAndWhiteEffectOperation([]() -> std::shared_ptr<Effect> {
                        return SwapColorsEffect::blackAndWhiteEffect();
                    }));

namespace {

// The source channel of red, green and blue for each permutation.
constexpr std::array<std::array<int, 3>, 5> permutationSources = {{
    {1, 0, 2},
    {1, 2, 0},
    {2, 0, 1},
    {2, 1, 0},
    {0, 2, 1},
}};

} // namespace

std::shared_ptr<SwapColorsEffect> SwapColorsEffect::withPermutation(int permutation) {
    auto effect = std::make_shared<SwapColorsEffect>();
    effect->permutation_ = permutation;
    return effect;
}

EffectList SwapColorsEffect::multiEffectList() {
    EffectList list;
    for (int permutation = 0; permutation < static_cast<int>(permutationSources.size()); ++permutation)
        list.push_back(withPermutation(permutation));
    return list;
}

std::shared_ptr<SwapColorsEffect> SwapColorsEffect::blackAndWhiteEffect() {
    static std::mutex lock;
    static std::shared_ptr<SwapColorsEffect> instance;
    // Held through the whole construction, so two threads asking first at the same time still get
    // one instance.
    std::lock_guard guard(lock);
    if (!instance) {
        instance = withPermutation(blackAndWhite);
        // Must precede setup, which would otherwise find no shader and leave the uniform location
        // at -1, a location GL ignores.
        instance->createShader();
        instance->setup();
    }
    return instance;
}

ColorMatrix SwapColorsEffect::matrixForPermutation(int permutation) {
    ColorMatrix m{};
    if (permutation == blackAndWhite) {
        // Each output channel gets a third of every source channel, so white comes out as 0.999.
        for (int j = 0; j < 3; ++j) m[4 * j] = m[4 * j + 1] = m[4 * j + 2] = 0.333f;
    } else if (permutation >= 0 && permutation < static_cast<int>(permutationSources.size())) {
        // The four floats from m[4 * j] weight the sources of output channel j. Permutation 0, {1,
        // 0, 2}, sets m[1], m[4] and m[10]: red from green, green from red, blue kept.
        for (int j = 0; j < 3; ++j) m[4 * j + permutationSources[static_cast<std::size_t>(permutation)][j]] = 1;
    } else {
        return identityColorMatrix();
    }
    m[15] = 1;
    return m;
}

void SwapColorsEffect::setup() {
    StandardEffect::setup();
    colorMatrix_ = matrixForPermutation(permutation_);
    if (shader()) uniformColorMatrix_ = shader()->uniformWithNameQuiet("colorMatrix");
}

void SwapColorsEffect::createShader() { setShader(Shader::swapColorsShader()); }

void SwapColorsEffect::loadAttribs() {
    StandardEffect::loadAttribs();
    // OpenGL ES 2 accepts only GL_FALSE for the transpose argument, so the matrix has to be laid
    // out in its final order beforehand.
    if (shader()) glUniformMatrix4fv(uniformColorMatrix_, 1, GL_FALSE, colorMatrix_.data());
}
