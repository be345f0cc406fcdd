/*
 * Small GL helpers that put a texture on a chosen unit and write uniforms; the setters write to
 * the current program, so the caller makes the shader's program current first.
 */
#include "effects/shape/tiles/MapBinding.h"

#include "engine/render/Shader.h"

namespace displacement {

void bindMap(unsigned unit, unsigned name, GLint filter, GLint wrap) {
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    // Zero leaves the wrap as it was: these parameters belong to the texture and outlast the
    // binding.
    if (wrap != 0) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    }
    glActiveTexture(GL_TEXTURE0);
}

void setMatrix3(Shader& shader, const char* uniform, const Mat3& matrix) {
    glUniformMatrix3fv(shader.uniformWithNameQuiet(uniform), 1, GL_FALSE, matrix.data());
}

void setMatrix4(Shader& shader, const char* uniform, const Mat4& matrix) {
    glUniformMatrix4fv(shader.uniformWithNameQuiet(uniform), 1, GL_FALSE, matrix.data());
}

void setVector2(Shader& shader, const char* uniform, float x, float y) {
    glUniform2f(shader.uniformWithNameQuiet(uniform), x, y);
}

void setInt(Shader& shader, const char* uniform, int value) { glUniform1i(shader.uniformWithNameQuiet(uniform), value); }

// Column-major, so (u, v, 1) becomes (sx·u + tx, sy·v + ty, 1).
Mat3 scaleTranslateMatrix(float sx, float sy, float tx, float ty) { return {sx, 0, 0, 0, sy, 0, tx, ty, 1}; }

} // namespace displacement
