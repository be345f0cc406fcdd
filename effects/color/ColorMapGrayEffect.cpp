/*
 * Creates a look from a map file's name, handed over as the texture argument, and separately
 * chooses the program and map size in createShader.
 */
#include "effects/color/ColorMapGrayEffect.h"

#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(ColorMapGrayEffect, ColorMapEffect);

std::shared_ptr<ColorMapGrayEffect> ColorMapGrayEffect::withArg(const std::string& file) {
    auto effect = std::make_shared<ColorMapGrayEffect>();
    effect->setTextureArg(file);
    return effect;
}

void ColorMapGrayEffect::createShader() {
    setShader(Shader::shaderWithVertexName("ColorMap", "ColorMapGray"));
    setTextureSize(40, 1);
}
