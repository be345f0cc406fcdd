/*
 * Feeds the ring shader its grid, drift and centre each frame. A pinch scales the stored grid and
 * rounding happens only on the way to the shader, so small pinches add up instead of being rounded
 * away.
 */
#include "effects/shape/warps/PolarPixelateEffect.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>

#include "engine/effect/OnePassLook.h"
#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(PolarPixelateEffect, FilterEffect)
    .classOperation(onePassLookOperationName, true);

void PolarPixelateEffect::createShader() {
    setShader(Shader::shaderWithVertexName("SimpleTextureWithPosition", "PolarPixelate"));
}

void PolarPixelateEffect::setup() {
    FilterEffect::setup();
    grid_ = 20;
}

float PolarPixelateEffect::roundedGrid() const { return std::round(grid_); }

void PolarPixelateEffect::loadAttribs() {
    FilterEffect::loadAttribs();
    const std::shared_ptr<Shader>& program = shader();
    if (!program) return;
    glUniform1f(program->uniformWithNameQuiet("grid"), roundedGrid());
    // Falls from 1 toward 0 within each second, then starts again.
    glUniform1f(program->uniformWithNameQuiet("offset"), 1 - std::fmod(t(), 1.0f));
    glUniform2f(program->uniformWithNameQuiet("center"), center_.x, center_.y);
    loadScreenToTextureMatrix();
}

void PolarPixelateEffect::rotateBy(float /*rotation*/, float zoom) {
    // Within the limits, equal and opposite pinches cancel: from 20, zoom 0.69 gives about 10 and
    // zoom -0.69 leads back to 20.
    grid_ = std::clamp(grid_ * std::exp(-zoom), minGrid, maxGrid);
}
