/*
 * Draws nested bands of a shape, each in its own tint, with the tints moving from band to band
 * over time. The shared NestedShape code handles the band geometry and the group's selection and
 * setup; this class adds the tint, uploaded as a colour matrix by a callback for each band. Depth
 * testing sorts the bands, so setup has to ask for a depth buffer.
 */
#include "effects/shape/warps/GrowShrinkColorEffect.h"

#include <GLES2/gl2.h>

#include <cmath>

#include "effects/color/SingleColorEffect.h"
#include "engine/render/Numeric.h"
#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(GrowShrinkColorEffect, StandardEffect)
    .classOperation(multiEffectListOperationName,
                    MultiEffectListOperation([](const std::string&) { return GrowShrinkColorEffect::multiEffectList(); }))
    .classOperation(multiEffectSelectedOperationName, MultiEffectSelectedOperation(&NestedShape::selected))
    .classOperation(multiEffectSetupOperationName, MultiEffectSetupOperation(&NestedShape::setupGroup));

EffectList GrowShrinkColorEffect::multiEffectList() {
    EffectList list;
    for (int shape : {2, 0, 1, 3, countControl}) list.push_back(std::make_shared<GrowShrinkColorEffect>(shape));
    return list;
}

NestedShapeSettings& GrowShrinkColorEffect::classSettings() {
    // One object for the whole class: what one effect of the group changes, the others see too.
    static NestedShapeSettings settings;
    return settings;
}

const std::array<ColorMatrix, GrowShrinkColorEffect::tintCount>& GrowShrinkColorEffect::tints() {
    // Built once, on the first call, and then shared by every effect and frame.
    static const std::array<ColorMatrix, tintCount> matrices = [] {
        const SingleColorEffect::Color colours[tintCount] = {{1, 0.7f, 0.7f}, {1, 0.6470588f, 0}, {1, 1, 0},
                                                             {0.6f, 1, 0.6f}, {0, 1, 1},          {0.7f, 0.7f, 1},
                                                             {1, 0.5f, 1},    {1, 1, 1}};
        std::array<ColorMatrix, tintCount> m{};
        for (int k = 0; k < tintCount; ++k)
            m[static_cast<std::size_t>(k)] = SingleColorEffect::loadColorForMatrix({0, 0, 0}, colours[k]);
        return m;
    }();
    return matrices;
}

int GrowShrinkColorEffect::tintOfBand(int band, float t) {
    const int step = static_cast<int>(std::floor(std::fmod(t, static_cast<float>(tintCount))));
    // One unit of time hands each tint on to the next band. At t = 9.5 with eight tints the step
    // is 1, so band 3 gets 1 - 3 = -2, wrapped to tint 6; a plain remainder would stay negative
    // and index outside the table.
    return positiveModulo(step - band, tintCount);
}

void GrowShrinkColorEffect::setup() {
    StandardEffect::setup();
    setNeedsDepth(true);
}

void GrowShrinkColorEffect::createShader() { setShader(Shader::swapColorsShader()); }

void GrowShrinkColorEffect::draw() {
    if (!shader()) return;
    loadAttribs();
    enableDepthTest();
    // With GL_LESS, a fragment at the same depth as one already drawn is dropped, so the earlier
    // band keeps the pixel.
    glDepthFunc(GL_LESS);
    Shader& program = *shader();
    drawBands(*this, t(), Window::band, [&](int band) {
        uploadColorMatrix(program, tints()[static_cast<std::size_t>(tintOfBand(band, t()))]);
    });
    glDisable(GL_DEPTH_TEST);
}
