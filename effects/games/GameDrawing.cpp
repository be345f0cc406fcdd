/*
 * Gives the games rectangle corners for a triangle strip and one constant colour instead of a
 * per-vertex array.
 */
#include "effects/games/GameDrawing.h"

#include <GLES2/gl2.h>

#include "engine/render/Shader.h"

std::array<float, 8> cornerStrip(float left, float bottom, float right, float top) {
    return {left, top, right, top, left, bottom, right, bottom};
}

void setConstantColor(Shader& shader, float red, float green, float blue, float alpha) {
    const GLint color = shader.attributeWithNameQuiet("color");
    // A program without the attribute is left alone.
    if (color < 0) return;
    glDisableVertexAttribArray(GLuint(color));
    glVertexAttrib4f(GLuint(color), red, green, blue, alpha);
}
