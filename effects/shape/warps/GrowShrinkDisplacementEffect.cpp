/*
 * Draws nested bands of the picture, each slid sideways by its own amount. draw() gives
 * drawBands() a callback that uploads a band's texture matrix just before the band is drawn, with
 * the shift taken from shiftOfBand(). The settings are one static object shared by the instances
 * of the class.
 */
#include "effects/shape/warps/GrowShrinkDisplacementEffect.h"

#include <GLES2/gl2.h>

#include <cmath>

#include "engine/render/Numeric.h"
#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(GrowShrinkDisplacementEffect, StandardEffect)
    .classOperation(multiEffectListOperationName,
                    MultiEffectListOperation([](const std::string&) { return GrowShrinkDisplacementEffect::multiEffectList(); }))
    .classOperation(multiEffectSelectedOperationName, MultiEffectSelectedOperation(&NestedShape::selected))
    .classOperation(multiEffectSetupOperationName, MultiEffectSetupOperation(&NestedShape::setupGroup));

EffectList GrowShrinkDisplacementEffect::multiEffectList() {
    EffectList list;
    for (int shape : {2, 0, 1, 3, countControl}) list.push_back(std::make_shared<GrowShrinkDisplacementEffect>(shape));
    return list;
}

NestedShapeSettings& GrowShrinkDisplacementEffect::classSettings() {
    static NestedShapeSettings settings;
    return settings;
}

// From band 0 up, the shifts at t = 0 run -0.05, 0, 0.05, 0 and repeat every four bands. At t = 1
// step is 1, so band 1 gets positiveModulo(3, 4) = 3 and takes over the -0.05 that band 0 had.
float GrowShrinkDisplacementEffect::shiftOfBand(int band, float t) {
    const int step = static_cast<int>(std::floor(std::fmod(t, 4.0f)));
    switch (positiveModulo(band + 3 - step, 4)) {
    case 1: return 0.05f;
    case 3: return -0.05f;
    default: return 0;
    }
}

void GrowShrinkDisplacementEffect::setup() {
    StandardEffect::setup();
    setNeedsDepth(true);
}

void GrowShrinkDisplacementEffect::draw() {
    if (!shader()) return;
    loadAttribs();
    enableDepthTest();
    glDepthFunc(GL_LESS);
    const int matrix = shader()->uniformWithNameQuiet("textureEffectMatrix");
    drawBands(*this, t(), Window::band, [&](int band) {
        Mat3 shifted = mat3Identity();
        // Element 6 of the column-major matrix is the x translation.
        shifted[6] = shiftOfBand(band, t());
        glUniformMatrix3fv(matrix, 1, GL_FALSE, shifted.data());
    });
    glDisable(GL_DEPTH_TEST);
}
