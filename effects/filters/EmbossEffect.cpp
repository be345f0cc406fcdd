#include "effects/filters/EmbossEffect.h"

#include "effects/sketch/TexelSampling.h"
#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(EmbossEffect, StandardEffect);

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
