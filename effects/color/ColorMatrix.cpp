#include "effects/color/ColorMatrix.h"

#include <GLES2/gl2.h>

#include "engine/render/Shader.h"

ColorMatrix identityColorMatrix() { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; }

ColorMatrix negativeColorMatrix() { return {-1, 0, 0, 1, 0, -1, 0, 1, 0, 0, -1, 1, 0, 0, 0, 1}; }

void uploadColorMatrix(Shader& shader, const ColorMatrix& matrix) {
    glUniformMatrix4fv(shader.uniformWithNameQuiet("colorMatrix"), 1, GL_FALSE, matrix.data());
}
