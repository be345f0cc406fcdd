/*
 * Holds the colour matrices and the GL calls that background kinds use for quads, strips, points
 * and pictures. A caller binds the effect's program with loadAttribs and then draws;
 * drawQuadInColor does both itself. Vertex data is passed as plain pointers that GL reads during
 * the draw call, so the arrays must live until it returns.
 */
#include "engine/layers/BackgroundDrawing.h"

#include <GLES2/gl2.h>

#include "engine/effect/StandardEffect.h"
#include "engine/render/Numeric.h"
#include "engine/render/Shader.h"

ColorMatrix4 greyColorMatrix(float weight) {
    ColorMatrix4 m{};
    for (int out = 0; out < 3; ++out)
        for (int in = 0; in < 3; ++in) m[static_cast<std::size_t>(4 * out + in)] = weight;
    m[15] = 1;
    return m;
}

ColorMatrix4 scaledColorMatrix(float factor) {
    ColorMatrix4 m{};
    // The diagonal entries 0, 5 and 10; entry 15 is alpha's.
    for (int channel = 0; channel < 3; ++channel) m[static_cast<std::size_t>(5 * channel)] = factor;
    m[15] = 1;
    return m;
}

void uploadSwapColorsMatrix(Shader& shader, const ColorMatrix4& matrix) {
    glUniformMatrix4fv(shader.uniformWithNameQuiet("colorMatrix"), 1, GL_FALSE, matrix.data());
}

void drawQuadInColor(StandardEffect& effect, const std::array<float, 4>& rgba) {
    if (!effect.shader()) return;
    effect.loadAttribs();
    const GLint colour = effect.shader()->attributeWithNameQuiet("color");
    if (colour >= 0) {
        // With its array disabled, the attribute takes the constant value set next for every
        // vertex.
        glDisableVertexAttribArray(static_cast<GLuint>(colour));
        glVertexAttrib4f(static_cast<GLuint>(colour), rgba[0], rgba[1], rgba[2], rgba[3]);
    }
    effect.standardDraw();
}

void drawStripWithVertexColors(StandardEffect& effect, const float* positions, const float* colors, int components,
                               int count) {
    // A location of -1 means that the program has no such attribute, and the cast below would turn
    // it into a huge index.
    if (!effect.shader() || effect.attrib_position() < 0) return;
    const GLint colour = effect.shader()->attributeWithNameQuiet("color");
    glVertexAttribPointer(static_cast<GLuint>(effect.attrib_position()), 2, GL_FLOAT, GL_FALSE, 0, positions);
    if (colour >= 0) {
        glVertexAttribPointer(static_cast<GLuint>(colour), components, GL_FLOAT, GL_FALSE, 0, colors);
        glEnableVertexAttribArray(static_cast<GLuint>(colour));
    }
    glDrawArrays(GL_TRIANGLE_STRIP, 0, count);
    // Left enabled, the array would make later draws read colours through a pointer that may no
    // longer be valid.
    if (colour >= 0) glDisableVertexAttribArray(static_cast<GLuint>(colour));
}

// Hue 120 writes 0, 1, 0, 1 twice, the second vertex starting at float 4.
void writeHueForVertexPair(float* rgbaPair, int hue) {
    float r, g, b;
    hsvToRgb(static_cast<float>(hue), 1, 1, r, g, b);
    for (int v = 0; v < 2; ++v) {
        rgbaPair[4 * v] = r;
        rgbaPair[4 * v + 1] = g;
        rgbaPair[4 * v + 2] = b;
        rgbaPair[4 * v + 3] = 1;
    }
}

void drawPoints(StandardEffect& effect, const float* positions, int components, int count, float pointSize) {
    if (!effect.shader() || effect.attrib_position() < 0) return;
    glUniform1f(effect.shader()->uniformWithNameQuiet("pointSize"), pointSize);
    glVertexAttribPointer(static_cast<GLuint>(effect.attrib_position()), components, GL_FLOAT, GL_FALSE, 0, positions);
    glDrawArrays(GL_POINTS, 0, count);
}

void bindPictureTexture(unsigned unit, unsigned name) {
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, name);
    // The filters belong to the texture, not to the unit, so they stay with it after this draw.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glActiveTexture(GL_TEXTURE0);
}
