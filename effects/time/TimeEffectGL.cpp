/*
 * Small GL helpers that build quads, bind textures and set the inputs of a program. They work on
 * the current GL state: uniforms go to the program in use, whichever shader supplied the location,
 * so that shader must be the current one. Some leave state changed, such as the active texture
 * unit or a switched-off attribute array.
 */
#include "effects/time/TimeEffectGL.h"

#include <GLES2/gl2.h>

#include "engine/render/Matrix.h"
#include "engine/render/Shader.h"

std::array<float, 8> fullQuad(float maxX, float maxY) { return {-maxX, -maxY, maxX, -maxY, -maxX, maxY, maxX, maxY}; }

std::array<float, 8> historyQuad(float maxX, float maxY) {
    return {-maxX, -maxY, -maxX, maxY, maxX, -maxY, maxX, maxY};
}

// Filtering belongs to the texture, not to the unit, so the last call for a texture decides how it
// is read on other units too.
void bindTextureOnUnit(unsigned unit, unsigned name, bool linear) {
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, name);
    const GLint filter = linear ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
}

void uploadIdentityTextureMatrices(Shader& shader) {
    const Mat3 identity = mat3Identity();
    glUniformMatrix3fv(shader.uniformWithNameQuiet("textureBaseMatrix"), 1, GL_FALSE, identity.data());
    glUniformMatrix3fv(shader.uniformWithNameQuiet("textureEffectMatrix"), 1, GL_FALSE, identity.data());
}

void setConstantAttribute(Shader& shader, const char* name, float value) {
    const GLint index = shader.attributeWithNameQuiet(name);
    // A program that does not use the attribute gives a negative index, which the cast to unsigned
    // would turn into an invalid one.
    if (index < 0) return;
    glDisableVertexAttribArray(static_cast<GLuint>(index));
    glVertexAttrib1f(static_cast<GLuint>(index), value);
}

void setConstantAttribute(Shader& shader, const char* name, const std::array<float, 4>& value) {
    const GLint index = shader.attributeWithNameQuiet(name);
    if (index < 0) return;
    glDisableVertexAttribArray(static_cast<GLuint>(index));
    glVertexAttrib4fv(static_cast<GLuint>(index), value.data());
}

void setUniform(Shader& shader, const char* name, float value) { glUniform1f(shader.uniformWithNameQuiet(name), value); }

void setUniform(Shader& shader, const char* name, int value) { glUniform1i(shader.uniformWithNameQuiet(name), value); }

void clearColour(const std::array<float, 4>& rgba) {
    GLfloat previous[4] = {};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, previous);
    glClearColor(rgba[0], rgba[1], rgba[2], rgba[3]);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(previous[0], previous[1], previous[2], previous[3]);
}

int maxTextureSide() {
    GLint side = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &side);
    return side;
}
