#include "engine/layers/Space3DBackground.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <numbers>

#include "engine/layers/BackgroundDrawing.h"
#include "engine/render/Numeric.h"
#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(Space3DBackground, Background);

void Space3DBackground::createShader() { setShader(Shader::shaderWithVertexName("Star2", "Star")); }

void Space3DBackground::place(int slot) {
    const auto k = static_cast<std::size_t>(3 * slot);
    stars_[k] = (randomFloat() - 0.5f) * 10 * maxX();
    stars_[k + 1] = (randomFloat() - 0.5f) * 10 * maxY();
    stars_[k + 2] = -(15 + 5 * randomFloat());
}

void Space3DBackground::approach() {
    if (timeFrame() == approachedFrame_) return;
    approachedFrame_ = timeFrame();
    for (int slot = 0; slot < starCount; ++slot) stars_[static_cast<std::size_t>(3 * slot + 2)] += approachPerSecond * dt();
}

float Space3DBackground::pointSize() const { return backgroundMenu() ? 5.0f : std::min(size().width / 50, 8.0f); }

Mat4 Space3DBackground::projection() const {
    const float aspect = maxY() > 0 ? maxX() / maxY() : 1;
    return mat4MakePerspective(std::numbers::pi_v<float> / 4, aspect, 1, 20);
}

void Space3DBackground::draw() {
    if (!shader()) return;
    if (auto black = blackBackground()) black->draw();
    loadAttribs();
    // As in SpaceBackground, stars placed after a long pause are not moved at once.
    approach();
    const StarCycle::Slots slots = cycle_.advance(t());
    for (int slot = slots.first; slot <= slots.last; ++slot) place(slot);
    Mat4 matrix = projection();
    flipYMatrix(matrix);
    glUniformMatrix4fv(shader()->uniformWithNameQuiet("matrix"), 1, GL_FALSE, matrix.data());
    drawPoints(*this, stars_.data(), 3, starCount, pointSize());
}
