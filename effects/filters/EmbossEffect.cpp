/*
 * Draws a one-pass relief with the Emboss shader. Uniforms are loaded first, then the
 * TexelSampling object is created and stays in scope until standardDraw has returned.
 */
#include "effects/filters/EmbossEffect.h"

#include "effects/sketch/TexelSampling.h"
#include "engine/effect/OnePassLook.h"
#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(EmbossEffect, StandardEffect)
    .classOperation(onePassLookOperationName, true);

void EmbossEffect::createShader() { setShader(Shader::shaderWithVertexName("SimpleTexture", "Emboss")); }

void EmbossEffect::loadAttribs() {
    StandardEffect::loadAttribs();
    loadDownAndRightPixel();
}

void EmbossEffect::draw() {
    if (!shader()) return;
    loadAttribs();
    TexelSampling texels(*this);
    standardDraw();
}
