/*
 * Draws the picture with its colours shifted apart, in one of two variants chosen by a flag. The
 * shift is kept as a fraction of the width: createShader gives it a starting value, a tap
 * overwrites it, and the next loadAttribs uploads it.
 */
#include "effects/filters/ColorSeparationEffect.h"

#include <GLES2/gl2.h>

#include "effects/filters/LatestInstance.h"
#include "engine/effect/OnePassLook.h"
#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(ColorSeparationEffect, StandardEffect)
    .classOperation(multiEffectListOperationName,
                    MultiEffectListOperation([](const std::string&) { return ColorSeparationEffect::multiEffectList(); }))
    .classOperation(onePassLookOperationName, true);

namespace {
LatestInstance<ColorSeparationEffect> latest;
}

EffectList ColorSeparationEffect::multiEffectList() { return {withColor(true), withColor(false)}; }

std::shared_ptr<ColorSeparationEffect> ColorSeparationEffect::withColor(bool color) {
    auto effect = std::make_shared<ColorSeparationEffect>();
    effect->color_ = color;
    return effect;
}

std::shared_ptr<ColorSeparationEffect> ColorSeparationEffect::sharedColorSeparationEffect() { return latest.get(); }

void ColorSeparationEffect::createShader() {
    setShader(Shader::shaderWithVertexName("SimpleTexture", "ColorSeparation"));
    // Making the program again also discards a shift set by a tap.
    sep_ = 0.1f;
    latest.record(*this);
}

void ColorSeparationEffect::loadAttribs() {
    StandardEffect::loadAttribs();
    loadDownAndRightPixel();
    const std::shared_ptr<Shader>& program = shader();
    if (!program) return;
    // Scales the fraction by the effect's width: at a width of 320, the starting 0.1 becomes 32.
    glUniform1f(program->uniformWithNameQuiet("sep"), size().width * sep_);
    glUniform1i(program->uniformWithNameQuiet("color"), color_ ? 1 : 0);
}
