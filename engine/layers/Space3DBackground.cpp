/*
 * Supplies the star field with points in three dimensions: place puts a star far off, move brings
 * it nearer, and the projection spreads the stars outwards as they approach.
 */
#include "engine/layers/Space3DBackground.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <numbers>

#include "engine/render/Numeric.h"
#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(Space3DBackground, StarFieldBackground);

void Space3DBackground::createShader() { setShader(Shader::shaderWithVertexName("Star2", "Star")); }

// A view 250 wide gives 5, and from 400 upwards the size stays at 8.
float Space3DBackground::pointSize() const { return backgroundMenu() ? 5.0f : std::min(size().width / 50, 8.0f); }

Mat4 Space3DBackground::projection() const {
    const float aspect = maxY() > 0 ? maxX() / maxY() : 1;
    return mat4MakePerspective(std::numbers::pi_v<float> / 4, aspect, 1, 20);
}

void Space3DBackground::place(int slot) {
    const auto k = static_cast<std::size_t>(3 * slot);
    stars_[k] = (randomFloat() - 0.5f) * 10 * maxX();
    stars_[k + 1] = (randomFloat() - 0.5f) * 10 * maxY();
    // Depth is negative in front of the viewer. Starting at -15 to -20 keeps a new star within the
    // far plane, and at 6 units a second it passes the viewer after 2.5 to 3.3 seconds.
    stars_[k + 2] = -(15 + 5 * randomFloat());
}

void Space3DBackground::move(float dt) {
    for (int slot = 0; slot < starCount; ++slot) stars_[static_cast<std::size_t>(3 * slot + 2)] += approachPerSecond * dt;
}

void Space3DBackground::loadPointMatrix() {
    // The flip changes this copy, so projection() itself stays unflipped.
    Mat4 matrix = projection();
    flipYMatrix(matrix);
    glUniformMatrix4fv(shader()->uniformWithNameQuiet("matrix"), 1, GL_FALSE, matrix.data());
}
