#pragma once

#include <GLES2/gl2.h>

#include "engine/render/Matrix.h"

class Shader;

// GL plumbing the displacement effects share: a map bound on its own texture unit, and the
// matrices and vectors their programs take.
namespace displacement {

// Binds `name` on `unit` with the filter on both axes (and the wrap when given), then leaves
// unit 0 active again, where the effects expect the picture.
void bindMap(unsigned unit, unsigned name, GLint filter, GLint wrap = 0);
void setMatrix3(Shader& shader, const char* uniform, const Mat3& matrix);
void setMatrix4(Shader& shader, const char* uniform, const Mat4& matrix);
void setVector2(Shader& shader, const char* uniform, float x, float y);
void setInt(Shader& shader, const char* uniform, int value);

// Columns (sx, 0, 0), (0, sy, 0), (tx, ty, 1).
Mat3 scaleTranslateMatrix(float sx, float sy, float tx, float ty);

} // namespace displacement
