/*
 * Draws the picture as engraving lines in one pass and offers itself to the effect list twice,
 * first with the colour flag set, then without it.
 */
#include "effects/filters/EngravingEffect.h"

#include <GLES2/gl2.h>

#include "engine/effect/EffectEnvironment.h"
#include "engine/effect/OnePassLook.h"
#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(EngravingEffect, StandardEffect)
    .classOperation(multiEffectListOperationName,
                    MultiEffectListOperation([](const std::string&) { return EngravingEffect::multiEffectList(); }))
    .classOperation(onePassLookOperationName, true);

EffectList EngravingEffect::multiEffectList() { return {withColorFlag(true), withColorFlag(false)}; }

std::shared_ptr<EngravingEffect> EngravingEffect::withColorFlag(bool color) {
    auto effect = std::make_shared<EngravingEffect>();
    effect->color_ = color ? 1 : 0;
    return effect;
}

void EngravingEffect::createShader() {
    setShader(Shader::shaderWithVertexName("SimpleTextureWithPosition", "Engraving"));
}

void EngravingEffect::loadAttribs() {
    StandardEffect::loadAttribs();
    loadScreenToTextureMatrix();
    const std::shared_ptr<Shader>& program = shader();
    if (!program) return;
    const platform::Size s = size();
    const float height = s.height > 0 ? s.height : 1;
    const bool landscapeTablet = !EffectEnvironment::current()->isPhone() && s.width > s.height;
    // The picture's height spans 2 * maxY() effect units, so this turns 5 points into those units:
    // with height 500 and maxY() 1 the grid is 0.02. Replacing a zero height by 1 keeps both
    // divisions finite.
    glUniform1f(program->uniformWithNameQuiet("grid"), 5 / height * 2 * maxY());
    glUniform1i(program->uniformWithNameQuiet("color"), color_);
    // Just under half a point in effect units, 0.00099 for the same sizes, or nothing on a
    // landscape tablet.
    glUniform1f(program->uniformWithNameQuiet("adjust"), landscapeTablet ? 0 : 0.99f * 0.5f / (height * maxY()));
}
