/*
 * Feeds the shader a cell count and a turn, driven by the clock or by hand. While animated_ is
 * set, loadAttribs derives both from tt_; rotateBy clears it and carries on from the last values.
 * tt_ stands still meanwhile, so the animation later resumes where it stopped.
 */
#include "effects/shape/tiles/TiledMatrixEffect.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>

#include "engine/effect/OnePassLook.h"
#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(TiledMatrixEffect, StandardEffect)
    .classOperation(onePassLookOperationName, true);

void TiledMatrixEffect::createShader() {
    animated_ = 1;
    setShader(Shader::shaderWithVertexName("GlassTile", "TiledMatrix"));
}

float TiledMatrixEffect::breathingGrid(float tt) {
    // A full cycle takes about 17.5 units of tt: at 8.764 c is 4.382, the peak.
    const float c = std::fmod(0.5f * tt, breathPeriod);
    return c <= breathPeriod / 2 ? std::exp(c) : std::exp(breathPeriod - c);
}

Mat3 TiledMatrixEffect::turnAboutCentre(float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    // Column by column; the last three entries hold the translation that keeps (0.5, 0.5) in
    // place.
    return {c, s, 0, -s, c, 0, (1 - c + s) / 2, (1 - c - s) / 2, 1};
}

void TiledMatrixEffect::loadAttribs() {
    StandardEffect::loadAttribs();
    if (animated_ != 0) {
        if (!stopped_) tt_ += dt();
        grid_ = breathingGrid(tt_);
        angle_ = tt_;
    }
    const std::shared_ptr<Shader>& program = shader();
    if (!program) return;
    glUniform2f(program->uniformWithNameQuiet("grid"), grid_ * maxX(), grid_ * maxY());
    const Mat3 turn = turnAboutCentre(angle_);
    glUniformMatrix3fv(program->uniformWithNameQuiet("displacementMatrix"), 1, GL_FALSE, turn.data());
}

void TiledMatrixEffect::rotateBy(float rotation, float zoom) {
    animated_ = 0;
    grid_ = std::clamp(grid_ - 10 * zoom, minGrid, maxGrid);
    angle_ += rotation;
}
