/*
 * Shows the picture in four quadrants, each repeating it a different number of times, with the
 * counts gliding from stage to stage.
 */
#include "effects/shape/tiles/SubdivisionEffect.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>

#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(SubdivisionEffect, StandardEffect);

void SubdivisionEffect::createShader() {
    setShader(Shader::shaderWithName("RepeatedTexture"));
    scale_ = {1, 2, 4, 8};
}

bool SubdivisionEffect::advanceStage(Scales& scale, float& t0, float t) {
    if (t <= t0 + stageLength) return false;
    // Values stay exact powers of two, so comparing with 16 is reliable. One call moves one stage
    // at most, however late it comes.
    for (float& value : scale) value = value == 16 ? 1 : 2 * value;
    t0 = t;
    return true;
}

SubdivisionEffect::Scales SubdivisionEffect::copiesAt(const Scales& scale, float c) {
    // As c goes from 0 to 1, grow runs from 1 to 2 and shrink from 16 to 1. Both end on the values
    // advanceStage() sets next, so the stages join without a jump.
    const float grow = std::exp2(c), shrink = std::exp2(4 * (1 - c));
    Scales copies{};
    for (std::size_t i = 0; i < scale.size(); ++i) copies[i] = scale[i] == 16 ? shrink : scale[i] * grow;
    return copies;
}

void SubdivisionEffect::draw() {
    if (!shader()) return;
    advanceStage(scale_, t0_, t());
    const Scales copies = copiesAt(scale_, std::min(t() - t0_, stageLength) * 0.5f);
    float tcoords[8];
    getTextureCoords(tcoords, size().width > 0 ? size().height / size().width : 1, 1);
    for (int j = 0; j < 2; ++j) {
        for (int i = 0; i < 2; ++i) {
            const float f = copies[static_cast<std::size_t>(i + 2 * j)];
            textureEffectMatrix()[0] = textureEffectMatrix()[4] = f;
            // Runs for each quadrant, after its scale is in the matrix, as the four draws differ
            // in scale but share texture coordinates.
            loadAttribs();
            const float x0 = -maxX() + static_cast<float>(i) * maxX(), y0 = -maxY() + static_cast<float>(j) * maxY();
            const float x1 = static_cast<float>(i) * maxX(), y1 = static_cast<float>(j) * maxY();
            const float quad[8] = {x0, y0, x1, y0, x0, y1, x1, y1};
            drawArrays(GL_TRIANGLE_STRIP, quad, tcoords, 4);
        }
    }
}
