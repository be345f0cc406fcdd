#include "effects/shape/warps/BinocularsEffect.h"

#include <GLES2/gl2.h>

#include <array>

#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(BinocularsEffect, StandardEffect);

float BinocularsEffect::lensRadius(platform::Size size) {
    return size.width > 1.4f * size.height ? 0.7f : 0.5f;
}

Lens BinocularsEffect::lens(int side, float radius, float maxX, float maxY) {
    const float x = maxX - radius;
    return {{side == 0 ? -x : x, 0}, radius, radius, {0.5f, 0.5f}, 0.5f / maxX, 0.5f / maxY};
}

void BinocularsEffect::createShader() { setShader(Shader::shaderWithName("MosaicZoomPlain")); }

void BinocularsEffect::draw() {
    if (!shader()) return;
    loadAttribs();
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Twice the colour buffer's largest alpha at the centre, none on the rim: the inner half of
    // each lens is solid and the outer half fades.
    std::array<float, maxLensSegments + 2> alpha{};
    alpha[0] = 2;
    const int alphaAttribute = shader()->attributeWithNameQuiet("alpha");
    if (alphaAttribute >= 0) {
        glVertexAttribPointer(static_cast<GLuint>(alphaAttribute), 1, GL_FLOAT, GL_FALSE, 0, alpha.data());
        glEnableVertexAttribArray(static_cast<GLuint>(alphaAttribute));
    }
    const float radius = lensRadius(size());
    LensFan fan;
    for (int side : {0, 1}) {
        buildLensFan(fan, lens(side, radius, maxX(), maxY()), segments);
        glEnable(GL_BLEND);
        fan.draw(*this, GL_TRIANGLE_FAN);
        glDisable(GL_BLEND);
    }
    // The array points at this frame's stack; nothing after may read it.
    if (alphaAttribute >= 0) glDisableVertexAttribArray(static_cast<GLuint>(alphaAttribute));
    glDisable(GL_DEPTH_TEST);
}
