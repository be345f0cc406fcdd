/*
 * Draws one square strip six times, walking the matrix round the cube with SpinningCubeEffect's
 * nextFace, while the emboss shader supplies the relief.
 */
#include "effects/shape/objects/SpinningPennyEffect.h"

#include <GLES2/gl2.h>

#include <numbers>

#include "effects/shape/objects/SpinningCubeEffect.h"
#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(SpinningPennyEffect, Rotating3DEffect);

namespace {

constexpr float h = SpinningCubeEffect::halfSide;
constexpr float faceStrip[12] = {-h, -h, h, -h, h, h, h, -h, h, h, h, h};

} // namespace

void SpinningPennyEffect::createShader() { setShader(Shader::shaderWithVertexName("SimpleTexture", "Emboss")); }

void SpinningPennyEffect::loadAttribs() {
    Rotating3DEffect::loadAttribs();
    loadDownAndRightPixel();
}

void SpinningPennyEffect::draw() {
    const std::shared_ptr<Shader>& program = shader();
    if (!program) return;
    loadAttribs();
    const bool narrow = size().width < size().height;
    // Cuts the middle two thirds out of the longer side, v from 1/6 to 5/6 in a narrow view, so
    // that a 2 : 3 view fills the square face undistorted. The strip's second corner steps in x
    // but here in v, which lays the picture across the diagonal.
    const float tall[8] = {0, 1.0f / 6, 0, 5.0f / 6, 1, 1.0f / 6, 1, 5.0f / 6};
    const float wide[8] = {1.0f / 6, 0, 1.0f / 6, 1, 5.0f / 6, 0, 5.0f / 6, 1};
    setPositions(faceStrip, 3);
    setTcoords(narrow ? tall : wide);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT);
    Mat4 m = mvpMatrix();
    const GLint matrix = program->uniformWithNameQuiet("matrix");
    for (int i = 0; i < 6; ++i) {
        glUniformMatrix4fv(matrix, 1, GL_FALSE, m.data());
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        m = SpinningCubeEffect::nextFace(m, i);
    }
    glDisable(GL_CULL_FACE);
    update();
}
