/*
 * Draws a border of opaque bars with the plain colour program. draw loads the attributes and calls
 * the virtual drawFrame, which goes through drawBorder to drawRect; BlackFrame changes only the
 * base colour, while CleanFrame replaces drawFrame.
 */
#include "engine/layers/WhiteFrame.h"

#include <GLES2/gl2.h>

#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(WhiteFrame, Frame);
VANTOR_REGISTER_CLASS(BlackFrame, WhiteFrame);
VANTOR_REGISTER_CLASS(CleanFrame, WhiteFrame);

void WhiteFrame::setup() {
    Frame::setup();
    baseColor_ = {1, 1, 1};
}

void WhiteFrame::createShader() { setShader(Shader::plainColorShader()); }

void WhiteFrame::draw() {
    if (!shader()) return;
    loadAttribs();
    drawFrame();
}

void WhiteFrame::drawBorder(const std::array<float, 3>& color, float w) {
    const float x = maxX(), y = maxY();
    // The side bars run the full height and the others the full width, so the corners are covered
    // twice in the same colour.
    drawRect(color, -x, -y, w, 2 * y);
    drawRect(color, x - w, -y, w, 2 * y);
    drawRect(color, -x, -y, 2 * x, w);
    drawRect(color, -x, y - w, 2 * x, w);
}

void WhiteFrame::drawFrame() { drawBorder(baseColor_, 0.1f); }

void WhiteFrame::drawRect(const std::array<float, 3>& color, float x, float y, float width, float height) {
    const float positions[8] = {x, y, x, y + height, x + width, y, x + width, y + height};
    if (const auto& program = shader()) {
        const GLint colour = program->attributeWithNameQuiet("color");
        if (colour >= 0) {
            // With its array disabled the attribute takes the constant below for all four
            // vertices.
            glDisableVertexAttribArray(static_cast<GLuint>(colour));
            glVertexAttrib4f(static_cast<GLuint>(colour), color[0], color[1], color[2], 1);
        }
    }
    setPositions(positions, 2);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

void BlackFrame::setup() {
    // Must come first, since it sets the base colour to white.
    WhiteFrame::setup();
    setBaseColor({0, 0, 0});
}

void CleanFrame::drawFrame() {
    drawBorder({0, 0, 0}, 0.1f);
    drawBorder({1, 1, 1}, 1.0f / 15.0f);
}
