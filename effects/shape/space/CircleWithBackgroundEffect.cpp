/*
 * Draws the picture on one centred quad whose edges SoftEdge treats, with begin and end bracketing
 * the draw. The named background is the default for what shows around it.
 */
#include "effects/shape/space/CircleWithBackgroundEffect.h"

#include <GLES2/gl2.h>

#include "effects/shape/space/SoftEdge.h"
#include "engine/layers/Background.h"
#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(CircleWithBackgroundEffect, StandardEffect);

std::shared_ptr<Background> CircleWithBackgroundEffect::defaultBackground() {
    return Background::backgroundByClassName("EffectBackground");
}

void CircleWithBackgroundEffect::createShader() { setShader(Shader::shaderWithName("MultiplyTextures")); }

void CircleWithBackgroundEffect::draw() {
    const std::shared_ptr<Shader>& program = shader();
    if (!program) return;
    loadAttribs();
    SoftEdge::begin(*program, static_cast<int>(sourceTextureUnit()));
    float tcoords[8];
    // A width of zero, before a layout, falls back to a square ratio instead of dividing by zero.
    getTextureCoords(tcoords, size().width > 0 ? size().height / size().width : 1, -1);
    const float w = 2 * maxX() / 3, h = 2 * maxY() / 3;
    // Top row first, in triangle-strip order; with maxX 1.5 the quad runs from -1 to 1 across.
    const float corners[8] = {-w, h, w, h, -w, -h, w, -h};
    SoftEdge::drawQuad(*program, corners, 2, tcoords);
    SoftEdge::end(*program);
}
