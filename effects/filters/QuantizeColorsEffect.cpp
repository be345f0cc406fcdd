/*
 * Draws the picture through the QuantizeColors program, with a level setting and a colour switch
 * that are chosen when the instance is made and uploaded at each loadAttribs. The group's list
 * holds one instance per preset pair, and createShader records its instance for the shared getter.
 */
#include "effects/filters/QuantizeColorsEffect.h"

#include <GLES2/gl2.h>

#include <utility>

#include "effects/filters/LatestInstance.h"
#include "engine/effect/OnePassLook.h"
#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(QuantizeColorsEffect, StandardEffect)
    .classOperation(multiEffectListOperationName,
                    MultiEffectListOperation([](const std::string&) { return QuantizeColorsEffect::multiEffectList(); }))
    .classOperation(onePassLookOperationName, true);

namespace {
LatestInstance<QuantizeColorsEffect> latest;
}

std::shared_ptr<QuantizeColorsEffect> QuantizeColorsEffect::withQuant(float quant, std::int32_t col) {
    auto effect = std::make_shared<QuantizeColorsEffect>();
    effect->quant_ = quant;
    effect->col_ = col;
    return effect;
}

EffectList QuantizeColorsEffect::multiEffectList() {
    // Each pair is quant, then col: six looks in colour, then three in grey. {10, 1} gives 11
    // levels a channel, {1, 0} just two levels of grey.
    static constexpr std::pair<float, std::int32_t> variants[] = {{2, 1},  {3, 1}, {4, 1}, {5, 1}, {10, 1},
                                                                  {1, 1},  {2, 0}, {4, 0}, {1, 0}};
    EffectList list;
    for (const auto& [quant, col] : variants) list.push_back(withQuant(quant, col));
    return list;
}

std::shared_ptr<QuantizeColorsEffect> QuantizeColorsEffect::sharedQuantizeColorsEffect() { return latest.get(); }

void QuantizeColorsEffect::createShader() {
    setShader(Shader::shaderWithVertexName("SimpleTexture", "QuantizeColors"));
    latest.record(*this);
}

void QuantizeColorsEffect::loadAttribs() {
    StandardEffect::loadAttribs();
    const std::shared_ptr<Shader>& program = shader();
    if (!program) return;
    // glUniform writes to the program in use, so these calls rely on the base loadAttribs having
    // run first.
    glUniform1i(program->uniformWithNameQuiet("useColor"), col_);
    glUniform1f(program->uniformWithNameQuiet("quant"), quant_);
}
