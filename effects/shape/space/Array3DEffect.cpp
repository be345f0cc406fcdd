/*
 * Draws a textured quad at every centre that slots returns, turning the grid as a whole while the
 * pictures stay upright. While animated_ holds, draw derives angle_ from its own clock; a tap
 * clears the flag and writes the angle itself, which draw then leaves alone.
 */
#include "effects/shape/space/Array3DEffect.h"

#include <GLES2/gl2.h>

#include <cmath>

#include "effects/shape/space/SoftEdge.h"
#include "effects/shape/space/SpaceProjection.h"
#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(Array3DEffect, StandardEffect);

void Array3DEffect::createShader() {
    setShader(Shader::shaderWithName("MultiplyTextures"));
    animated_ = true;
}

void Array3DEffect::loadMvpMatrix() {
    const platform::Size full = fullSize().width > 0 ? fullSize() : size();
    Mat4 m = spacePerspective(maxX(), maxY(), 20, spaceEyeDistance(full.width < full.height));
    flipYMatrix(m);
    setMvpMatrix(m);
}

std::vector<Vec3> Array3DEffect::slots(float angle) {
    std::vector<Vec3> result;
    result.reserve(copyCount);
    const float c = std::cos(angle), s = std::sin(angle);
    // i / 9 is the layer, so z runs -12, -9, -6, -3, 0. The skipped centres are i = 4, 13, 22 and
    // 31, which leaves 45 - 4 = copyCount; i = 40 stays.
    for (int i = 0; i < 45; ++i) {
        const int column = i % 3 - 1, row = (i / 3) % 3 - 1;
        // Only the front layer keeps its centre copy: behind it the others would be hidden.
        if (column == 0 && row == 0 && i <= 35) continue;
        const float a = static_cast<float>(column) * 1.2f, b = static_cast<float>(row) * 1.2f;
        result.push_back({a * c + b * s, -a * s + b * c, 3.0f * static_cast<float>(i / 9) - 12});
    }
    return result;
}

void Array3DEffect::draw() {
    const std::shared_ptr<Shader>& program = shader();
    if (!program) return;
    if (animated_) {
        tt_ += dt();
        // Swings three radians each way, with a period of 4 pi seconds.
        angle_ = 3 * std::cos(0.5f * tt_);
    }
    loadAttribs();
    SoftEdge::begin(*program, static_cast<int>(sourceTextureUnit()));
    float tcoords[8];
    getTextureCoords(tcoords, size().width > 0 ? size().height / size().width : 1, -1);
    const float w = maxX() / 2, h = maxY() / 2;
    for (const Vec3& p : slots(angle_)) {
        const float x = p[0], y = p[1], z = p[2];
        const float corners[12] = {x - w, y + h, z, x + w, y + h, z, x - w, y - h, z, x + w, y - h, z};
        SoftEdge::drawQuad(*program, corners, 3, tcoords);
    }
    SoftEdge::end(*program);
}

void Array3DEffect::tapAtPoint(platform::Point point) {
    animated_ = false;
    // Negated because slots turns clockwise for positive angles: a tap at (0, 1) gives -pi / 2 and
    // moves the copy at (1.2, 0) to (0, 1.2).
    angle_ = -std::atan2(point.y, point.x);
}
