#pragma once

#include <memory>

#include "effects/color/ColorMatrix.h"
#include "engine/effect/MultiEffectChild.h"
#include "engine/effect/StandardEffect.h"

// The picture's channels exchanged (permutations 0 to 4), or black and white (-1).
class SwapColorsEffect : public StandardEffect {
public:
    static constexpr int blackAndWhite = -1;

    static std::shared_ptr<SwapColorsEffect> withPermutation(int permutation);
    static EffectList multiEffectList();
    // One instance for the whole run, made on first use (needs the GL lock then).
    static std::shared_ptr<SwapColorsEffect> blackAndWhiteEffect();
    // The matrix of a permutation; an unknown one answers the identity.
    static ColorMatrix matrixForPermutation(int permutation);

    void setup() override;
    void createShader() override;
    void loadAttribs() override;
    bool embeddable() override { return true; }
    bool zoomable() override { return true; }

    int permutation() const { return permutation_; }
    const ColorMatrix& colorMatrix() const { return colorMatrix_; }

private:
    ColorMatrix colorMatrix_{};
    int uniformColorMatrix_ = -1;
    int permutation_ = 0;
};
