/*
 * Turns a sigma into the weights, offsets and GLSL text of one blur direction. sampleRadius picks
 * how far to sample, make computes normalised weights and merges neighbouring texels into pairs,
 * and the two text functions write those numbers into a vertex and a fragment shader. Both rebuild
 * the kernel from the same radius and sigma, which keeps their array sizes and indices in
 * agreement.
 */
#include "engine/effect/GaussianBlurKernel.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/render/ShaderText.h"

// A side of 750 reduced by 4 gives 187, and a side of 3 gives 1 instead of 0. A reduction of zero
// or less leaves the side undivided.
float reducedBlurSide(float side, float reduction) {
    const float reduced = reduction > 0 ? std::floor(side / reduction) : side;
    return std::max(1.0f, reduced);
}

int GaussianBlurKernel::sampleRadius(double sigma) {
    // Written as a negation so that NaN is caught as well.
    if (!(sigma > 0)) return 0;
    const double variance = sigma * sigma;
    // Solves density(r) = 1/256 for r. Sigma 6 gives 14.29, so 14. Above a sigma of about 102 even
    // the peak lies below 1/256, the root is NaN and the radius becomes 0.
    const double r = std::floor(std::sqrt(-2 * variance * std::log(std::sqrt(2 * std::numbers::pi * variance) / 256)));
    const int radius = std::isfinite(r) && r > 0 ? static_cast<int>(r) : 0;
    // An even radius lets the texels beside the centre split into full pairs.
    return radius + radius % 2;
}

GaussianBlurKernel GaussianBlurKernel::make(int radius, double sigma) {
    GaussianBlurKernel kernel;
    kernel.radius = radius < 0 ? 0 : radius;
    const double variance = sigma > 0 ? sigma * sigma : 1;
    // One spare zero beyond the radius lets an odd radius read a second weight for its last pair:
    // with radius 3, the pair of texels 3 and 4 uses w[4] = 0 and lands exactly on 3.
    std::vector<float> w(static_cast<std::size_t>(kernel.radius) + 2, 0.0f);
    float total = 0;
    for (int k = 0; k <= kernel.radius; ++k) {
        w[k] = static_cast<float>(1 / std::sqrt(2 * std::numbers::pi * variance) * std::exp(-(k * k) / (2 * variance)));
        // Texels beside the centre count twice because each weight serves both sides. After the
        // division, the centre plus twice the pair weights makes 1, so the blur keeps the
        // brightness.
        total += k == 0 ? w[k] : 2 * w[k];
    }
    for (float& weight : w) weight /= total;
    kernel.centreWeight = w[0];
    const int pairs = kernel.radius / 2 + kernel.radius % 2;
    for (int j = 0; j < pairs; ++j) {
        // For radius 2 and sigma 1 the weights are about 0.403, 0.244 and 0.054. The pair then
        // weighs 0.299 and is read at offset 1.18, where linear filtering mixes texels 1 and 2 in
        // the right proportion. The offset falls back to 0 when both weights have underflowed,
        // avoiding 0/0.
        const float a = w[2 * j + 1], b = w[2 * j + 2];
        kernel.pairWeights.push_back(a + b);
        kernel.pairOffsets.push_back(a + b > 0 ? (a * (2 * j + 1) + b * (2 * j + 2)) / (a + b) : 0.0f);
    }
    return kernel;
}

std::string blurVertexShaderText(int radius, double sigma) {
    const GaussianBlurKernel kernel = GaussianBlurKernel::make(radius, sigma);
    const int m = kernel.varyingPairs();
    std::string text =
        "attribute vec4 position;\n"
        "attribute vec2 tcoord;\n"
        "uniform mat3 textureBaseMatrix;\n"
        "uniform mat4 matrix;\n"
        "uniform float texelWidthOffset;\n"
        "uniform float texelHeightOffset;\n"
        "varying vec2 blurCoordinates[" + std::to_string(2 * m + 1) + "];\n"
        "void main() {\n"
        "    gl_Position = matrix * position;\n"
        "    vec2 offsetStep = vec2(texelWidthOffset, texelHeightOffset);\n"
        "    blurCoordinates[0] = (textureBaseMatrix * vec3(tcoord, 1.0)).xy;\n";
    // Pair j takes slots 2j+1 on the plus side and 2j+2 on the minus side; slot 0 is the centre.
    // The fragment text relies on this layout.
    for (int j = 0; j < m; ++j) {
        const std::string offset = shaderFloat(kernel.pairOffsets[j]);
        text += "    blurCoordinates[" + std::to_string(2 * j + 1) + "] = (textureBaseMatrix * vec3(tcoord + offsetStep * " +
                offset + ", 1.0)).xy;\n";
        text += "    blurCoordinates[" + std::to_string(2 * j + 2) + "] = (textureBaseMatrix * vec3(tcoord - offsetStep * " +
                offset + ", 1.0)).xy;\n";
    }
    return text + "}\n";
}

std::string blurFragmentShaderText(int radius, double sigma) {
    const GaussianBlurKernel kernel = GaussianBlurKernel::make(radius, sigma);
    const int m = kernel.varyingPairs();
    // The step uniforms appear in both stages and must have the same precision there; the vertex
    // default is highp, hence the explicit highp here.
    std::string text =
        "precision highp float;\n"
        "uniform sampler2D s_texture;\n"
        "uniform highp float texelWidthOffset;\n"
        "uniform highp float texelHeightOffset;\n"
        "varying highp vec2 blurCoordinates[" + std::to_string(2 * m + 1) + "];\n"
        "void main() {\n"
        "    vec4 sum = texture2D(s_texture, blurCoordinates[0]) * " + shaderFloat(kernel.centreWeight) + ";\n";
    for (int j = 0; j < m; ++j) {
        const std::string weight = shaderFloat(kernel.pairWeights[j]);
        text += "    sum += texture2D(s_texture, blurCoordinates[" + std::to_string(2 * j + 1) + "]) * " + weight + ";\n";
        text += "    sum += texture2D(s_texture, blurCoordinates[" + std::to_string(2 * j + 2) + "]) * " + weight + ";\n";
    }
    // Pairs beyond the varying limit. Radius 20 makes ten pairs: seven arrive interpolated and
    // three are computed here from the centre coordinate.
    if (kernel.pairCount() > m) {
        text += "    highp vec2 offsetStep = vec2(texelWidthOffset, texelHeightOffset);\n";
        for (int j = m; j < kernel.pairCount(); ++j) {
            const std::string offset = shaderFloat(kernel.pairOffsets[j]);
            const std::string weight = shaderFloat(kernel.pairWeights[j]);
            text += "    sum += texture2D(s_texture, blurCoordinates[0] + offsetStep * " + offset + ") * " + weight + ";\n";
            text += "    sum += texture2D(s_texture, blurCoordinates[0] - offsetStep * " + offset + ") * " + weight + ";\n";
        }
    }
    return text + "    gl_FragColor = sum;\n}\n";
}
