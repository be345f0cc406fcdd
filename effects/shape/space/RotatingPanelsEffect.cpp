#include "effects/shape/space/RotatingPanelsEffect.h"

#include <GLES2/gl2.h>

#include <cmath>

#include "effects/shape/space/SpaceProjection.h"

VANTOR_REGISTER_CLASS(RotatingPanelsEffect, StandardEffect);

void RotatingPanelsEffect::loadMvpMatrix() {
    Mat4 m = spaceFillingPerspective(maxX(), maxY());
    flipYMatrix(m);
    setMvpMatrix(m);
}

void RotatingPanelsEffect::draw() {
    if (!shader()) return;
    loadAttribs();
    enableDepthTest();
    glDepthFunc(GL_LESS);
    constexpr int n = 4;
    const float w = maxX() / n;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const float fi = static_cast<float>(i), fj = static_cast<float>(j);
            const float a = t() + fi + fj;
            const float c = (fi + 0.5f) * 2 * maxX() / n - maxX();
            const float y0 = -maxY() + 2 * maxY() * fj / n, y1 = -maxY() + 2 * maxY() * (fj + 1) / n;
            const float dx = w * std::cos(a), dz = w * std::sin(a);
            const float corners[12] = {c - dx, y0, dz, c - dx, y1, dz, c + dx, y0, -dz, c + dx, y1, -dz};
            const float u0 = fi / n, u1 = (fi + 1) / n, v0 = fj / n, v1 = (fj + 1) / n;
            const float tcoords[8] = {u0, v0, u0, v1, u1, v0, u1, v1};
            setPositions(corners, 3);
            setTcoords(tcoords);
            glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        }
    glDisable(GL_DEPTH_TEST);
}
