/*
 * Draws one picture as four quads, each recoloured from black and white to its own pair through
 * the SingleColorEffect matrix. draw() covers the whole view with drawWithTopLeft, which can also
 * be called with other corners and another matrix. The newest instance to create its shader is
 * kept in a global pointer guarded by a mutex.
 */
#include "effects/color/PopArtEffect.h"

#include <GLES2/gl2.h>

#include <array>
#include <mutex>

#include "effects/color/SingleColorEffect.h"
#include "engine/render/Numeric.h"
#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(PopArtEffect, StandardEffect);

namespace {

std::mutex sharedLock;
// Weak, so this entry does not keep the effect alive; sharedPopArtEffect returns null once it is
// gone or before any program was made.
std::weak_ptr<PopArtEffect> shared;

using Color = SingleColorEffect::Color;
// What picture black and picture white turn into; the bottom left quarter shows black as red and
// white as green.
struct QuarterColors {
    Color black, white;
};
// Bottom left, top left, bottom right, top right.
constexpr std::array<QuarterColors, 4> quarterColors = {{
    {{1, 0, 0}, {0, 1, 0}},
    {{1, 0, 1}, {0, 1, 1}},
    {{0.7f, 0.7f, 0}, {0, 1, 1}},
    {{0.5f, 0, 0.5f}, {1, 0, 0}},
}};

} // namespace

std::shared_ptr<PopArtEffect> PopArtEffect::sharedPopArtEffect() {
    std::lock_guard lock(sharedLock);
    return shared.lock();
}

void PopArtEffect::createShader() {
    setShader(Shader::shaderWithVertexName("SimpleTexture", "SwapColors"));
    std::lock_guard lock(sharedLock);
    // shared_from_this needs an effect already owned by a shared_ptr.
    shared = std::static_pointer_cast<PopArtEffect>(shared_from_this());
}

void PopArtEffect::draw() {
    if (!shader()) return;
    loadAttribs();
    const float x = maxX(), y = maxY();
    const float tcoords[8] = {0, 0, 0, 1, 1, 0, 1, 1};
    drawWithTopLeft({-x, y}, {x, y}, {-x, -y}, {x, -y}, tcoords, mvpMatrix());
}

void PopArtEffect::drawWithTopLeft(platform::Point topLeft, platform::Point topRight, platform::Point bottomLeft,
                                   platform::Point bottomRight, const float tcoords[8], const Mat4& matrix) {
    const std::shared_ptr<Shader> program = shader();
    if (!program) return;
    loadAttribs();
    glUniformMatrix4fv(program->uniformWithNameQuiet("matrix"), 1, GL_FALSE, matrix.data());
    // Midpoints of the given corners, not a width and height, let a tilted quad split along its
    // own edges.
    const platform::Point left = midPoint(topLeft, bottomLeft), right = midPoint(topRight, bottomRight);
    const platform::Point top = midPoint(topLeft, topRight), bottom = midPoint(bottomLeft, bottomRight);
    const platform::Point centre = midPoint(left, right);
    // Corners of each quarter: bottom left, top left, bottom right, top right.
    const std::array<std::array<platform::Point, 4>, 4> quarters = {{
        {bottomLeft, left, bottom, centre},
        {left, topLeft, centre, top},
        {bottom, centre, bottomRight, right},
        {centre, top, right, topRight},
    }};
    // Set once, as all four quarters show the same part of the picture.
    setTcoords(tcoords);
    for (std::size_t q = 0; q < quarters.size(); ++q) {
        float positions[8];
        for (std::size_t v = 0; v < 4; ++v) {
            positions[2 * v] = quarters[q][v].x;
            positions[2 * v + 1] = quarters[q][v].y;
        }
        SingleColorEffect::loadColorForShader(*program, quarterColors[q].black, quarterColors[q].white);
        setPositions(positions, 2);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    }
    // The matrix uniform still holds this call's matrix, so the effect's own is put back for later
    // draws.
    reloadMvpMatrix();
}
