/*
 * Draws the same picture quad seven times, each turned by an angle that swings with the sine of
 * tt_. That clock runs on only while animated_ is set, so a held fan resumes from where it
 * stopped. The cards are blended at one depth and draw() turns on no depth test, so the order from
 * cardAngles decides what covers what.
 */
#include "effects/shape/space/Shuffle3DEffect.h"

#include <GLES2/gl2.h>

#include <cmath>

#include "effects/shape/space/SoftEdge.h"
#include "effects/shape/space/SpaceProjection.h"
#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(Shuffle3DEffect, StandardEffect);

void Shuffle3DEffect::createShader() {
    setShader(Shader::shaderWithName("MultiplyTextures"));
    animated_ = true;
}

void Shuffle3DEffect::loadMvpMatrix() {
    const platform::Size full = fullSize().width > 0 ? fullSize() : size();
    Mat4 m = spacePerspective(maxX(), maxY(), 20, spaceEyeDistance(full.width < full.height));
    flipYMatrix(m);
    setMvpMatrix(m);
}

std::array<float, Shuffle3DEffect::cardCount> Shuffle3DEffect::cardAngles(float s) {
    std::array<float, cardCount> angles{};
    // With s = 1 the angles are 1.2, -1.2, 0.8, -0.8, 0.4, -0.4 and 0 radians; the integer
    // division i / 2 gives both cards of a pair the same size of turn.
    for (int i = 0; i < cardCount; ++i)
        angles[std::size_t(i)] = 0.4f * s * (i % 2 == 1 ? -1.0f : 1.0f) * static_cast<float>(3 - i / 2);
    return angles;
}

void Shuffle3DEffect::draw() {
    const std::shared_ptr<Shader>& program = shader();
    if (!program) return;
    if (animated_) tt_ += dt();
    loadAttribs();
    SoftEdge::begin(*program, static_cast<int>(sourceTextureUnit()));
    float tcoords[8];
    getTextureCoords(tcoords, size().width > 0 ? size().height / size().width : 1, -1);
    const float w = maxX() / 2, h = maxY() / 2;
    const float corners[12] = {-w, h, 1.5f, w, h, 1.5f, -w, -h, 1.5f, w, -h, 1.5f};
    const GLint matrixUniform = program->uniformWithNameQuiet("matrix");
    for (float angle : cardAngles(std::sin(tt_))) {
        // The steps reach the card in reverse: it is moved up by 1, turned, then moved back, which
        // puts the pivot at (0, -1).
        Mat4 m = mat4Translate(mvpMatrix(), 0, -1, 0);
        m = mat4RotateZ(m, angle);
        m = mat4Translate(m, 0, 1, 0);
        glUniformMatrix4fv(matrixUniform, 1, GL_FALSE, m.data());
        SoftEdge::drawQuad(*program, corners, 3, tcoords);
    }
    // The loop leaves the last card's matrix in the program, so the effect's own is put back.
    glUniformMatrix4fv(matrixUniform, 1, GL_FALSE, mvpMatrix().data());
    SoftEdge::end(*program);
}

void Shuffle3DEffect::tapAtPoint(platform::Point) { animated_ = !animated_; }
