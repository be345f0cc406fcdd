#include "effects/shape/space/Pieces3DEffect.h"

#include <GLES2/gl2.h>

#include <cmath>

#include "effects/shape/space/SpaceProjection.h"

VANTOR_REGISTER_CLASS(Pieces3DEffect, StandardEffect);

void Pieces3DEffect::loadMvpMatrix() {
    Mat4 m = spaceFillingPerspective(maxX(), maxY());
    flipYMatrix(m);
    setMvpMatrix(m);
}

void Pieces3DEffect::draw() {
    if (!shader()) return;
    loadAttribs();
    enableDepthTest();
    glDepthFunc(GL_LESS);
    constexpr int n = 8;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const float fi = static_cast<float>(i), fj = static_cast<float>(j);
            const float x0 = -maxX() + 2 * maxX() * fi / n, x1 = -maxX() + 2 * maxX() * (fi + 1) / n;
            const float y0 = -maxY() + 2 * maxY() * fj / n, y1 = -maxY() + 2 * maxY() * (fj + 1) / n;
            const float z = 0.5f * std::sin(t() + static_cast<float>((i + j) % 4));
            const float corners[12] = {x0, y0, z, x0, y1, z, x1, y0, z, x1, y1, z};
            const float u0 = fi / n, u1 = (fi + 1) / n, v0 = fj / n, v1 = (fj + 1) / n;
            const float tcoords[8] = {u0, v0, u0, v1, u1, v0, u1, v1};
            setPositions(corners, 3);
            setTcoords(tcoords);
            glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        }
    glDisable(GL_DEPTH_TEST);
}
