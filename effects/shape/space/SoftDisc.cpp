/*
 * Builds the vertices of a round fan and supplies the alpha values that soften its edge. A caller
 * runs beginAlphas, then builds and draws its fans, then calls endAlphas.
 */
#include "effects/shape/space/SoftDisc.h"

#include <GLES2/gl2.h>

#include <cmath>
#include <numbers>

#include "engine/render/Shader.h"

// The 19 rim values not listed are zero-initialised.
const float SoftDisc::alphas[vertexCount] = {2};

void SoftDisc::fan(float cx, float cy, float z, int components, float radius, float tcx, float tcy, float tsx,
                   float tsy, float* positions, float* tcoords) {
    const auto put = [&](int vertex, float x, float y) {
        float* p = positions + vertex * components;
        p[0] = x;
        p[1] = y;
        if (components == 3) p[2] = z;
    };
    put(0, cx, cy);
    tcoords[0] = tcx;
    tcoords[1] = tcy;
    // The steps are 20 degrees, and k = 18 repeats k = 0 to close the fan. positions must hold 20
    // * components floats and tcoords 40.
    for (int k = 0; k < vertexCount - 1; ++k) {
        const float a = static_cast<float>(k) * 2 * std::numbers::pi_v<float> / rimSteps;
        const float c = std::cos(a), s = std::sin(a);
        put(k + 1, cx + radius * c, cy + radius * s);
        tcoords[2 * (k + 1)] = tcx + tsx * c;
        tcoords[2 * (k + 1) + 1] = tcy + tsy * s;
    }
}

void SoftDisc::beginAlphas(Shader& program) {
    const GLint alpha = program.attributeWithNameQuiet("alpha");
    if (alpha < 0) return;
    glEnableVertexAttribArray(static_cast<GLuint>(alpha));
    // GL keeps this address and reads it at draw time, so the array has to outlive this call.
    glVertexAttribPointer(static_cast<GLuint>(alpha), 1, GL_FLOAT, GL_FALSE, 0, alphas);
}

void SoftDisc::endAlphas(Shader& program) {
    const GLint alpha = program.attributeWithNameQuiet("alpha");
    if (alpha >= 0) glDisableVertexAttribArray(static_cast<GLuint>(alpha));
}
