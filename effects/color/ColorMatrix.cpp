/*
 * Builds 4 x 4 colour matrices as plain values and uploads them to a shader. Each group of four
 * numbers in the initialisers makes one output channel: three colour weights, then the added part.
 */
#include "effects/color/ColorMatrix.h"

#include <GLES2/gl2.h>

#include <cstddef>

#include "engine/render/Shader.h"

ColorMatrix identityColorMatrix() { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; }

ColorMatrix negativeColorMatrix() { return {-1, 0, 0, 1, 0, -1, 0, 1, 0, 0, -1, 1, 0, 0, 0, 1}; }

// With red at 0.5, a red value of 0.2 becomes 0.5 * 0.2 + 0.5 = 0.6.
ColorMatrix pushedColorMatrix(float red, float green, float blue) {
    return {red, 0, 0, 1 - red, 0, green, 0, 1 - green, 0, 0, blue, 1 - blue, 0, 0, 0, 1};
}

ColorMatrix greyColorMatrix(bool red, bool green, bool blue) {
    // A third as the single-precision tables of the tints have always stored it.
    constexpr float third = 0.333333f;
    ColorMatrix matrix{};
    const bool chosen[3] = {red, green, blue};
    for (int channel = 0; channel < 3; ++channel)
        if (chosen[channel])
            for (int weight = 0; weight < 3; ++weight) matrix[std::size_t(4 * channel + weight)] = third;
    matrix[15] = 1;
    return matrix;
}

ColorMatrix halfwayToWhiteColorMatrix() { return pushedColorMatrix(0.5f, 0.5f, 0.5f); }

// The array is already column-major, and OpenGL ES 2.0 accepts only GL_FALSE for the transpose
// flag.
void uploadColorMatrix(Shader& shader, const ColorMatrix& matrix) {
    glUniformMatrix4fv(shader.uniformWithNameQuiet("colorMatrix"), 1, GL_FALSE, matrix.data());
}
