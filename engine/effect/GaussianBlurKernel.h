#pragma once

#include <string>
#include <vector>

// A separable Gaussian sampled in pairs of texels: one linear-filtered read between two texels
// returns their weighted mix, so a pair costs one read. Up to `maxVaryingPairs` pairs are
// sampled at coordinates the vertex stage interpolates; the rest are computed per fragment.
struct GaussianBlurKernel {
    static constexpr int maxVaryingPairs = 7;

    // Where the normalised density falls to 1/256, rounded up to an even radius.
    static int sampleRadius(double sigma);
    static GaussianBlurKernel make(int radius, double sigma);

    int radius = 0;
    float centreWeight = 0;
    std::vector<float> pairOffsets;
    std::vector<float> pairWeights;

    int pairCount() const { return static_cast<int>(pairOffsets.size()); }
    int varyingPairs() const { return pairCount() < maxVaryingPairs ? pairCount() : maxVaryingPairs; }
};

// A side of the reduced picture a blur works on: at least one pixel, since an empty scratch
// texture has nothing to draw into.
float reducedBlurSide(float side, float reduction);

// One direction of the blur ("texelWidthOffset", "texelHeightOffset" give the step); numbers are
// written in the C locale whatever the user's locale.
std::string blurVertexShaderText(int radius, double sigma);
std::string blurFragmentShaderText(int radius, double sigma);
