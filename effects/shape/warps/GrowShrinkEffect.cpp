/*
 * Draws nested copies of the whole picture that hide one another by depth. setup() asks for a
 * depth buffer, and draw() clears it and hands the copies to drawBands(), with the GL_LESS test
 * letting the nearest copy win each pixel. The settings are one static object shared by the
 * instances of the class.
 */
#include "effects/shape/warps/GrowShrinkEffect.h"

#include <GLES2/gl2.h>

VANTOR_REGISTER_CLASS(GrowShrinkEffect, PlainEffect)
    .classOperation(multiEffectListOperationName,
                    MultiEffectListOperation([](const std::string&) { return GrowShrinkEffect::multiEffectList(); }))
    .classOperation(multiEffectSelectedOperationName, MultiEffectSelectedOperation(&NestedShape::selected))
    .classOperation(multiEffectSetupOperationName, MultiEffectSetupOperation(&NestedShape::setupGroup));

EffectList GrowShrinkEffect::multiEffectList() {
    EffectList list;
    for (int shape : {0, 1, 2, 3, 4, 5, 6, countControl, directionControl})
        list.push_back(std::make_shared<GrowShrinkEffect>(shape));
    return list;
}

NestedShapeSettings& GrowShrinkEffect::classSettings() {
    static NestedShapeSettings settings;
    return settings;
}

void GrowShrinkEffect::setup() {
    PlainEffect::setup();
    // Without a depth buffer in the target the first frame would show only the largest copy.
    setNeedsDepth(true);
}

void GrowShrinkEffect::draw() {
    if (!shader()) return;
    enableDepthTest();
    glDepthFunc(GL_LESS);
    // Depths left from an earlier frame would make GL_LESS reject parts of this one.
    clearDepthBuffer();
    loadAttribs();
    drawBands(*this, t(), Window::wholePicture, {});
    glDisable(GL_DEPTH_TEST);
}
