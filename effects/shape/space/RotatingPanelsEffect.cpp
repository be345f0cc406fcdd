/*
 * Cuts the picture into 16 quads that fill the view when flat and turns each by an angle taken
 * from effect time and its place in the grid, with the depth test settling overlaps.
 */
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
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const PlaneCell cell = planeCell(i, j, n, maxX(), maxY());
            // Each panel turns about its column's middle line.
            const float a = t() + static_cast<float>(i + j);
            const float c = (cell.x0 + cell.x1) / 2, w = (cell.x1 - cell.x0) / 2;
            // The left edge moves by dz as the right moves by -dz. At a = 0 the panel fills its
            // cell, at a quarter turn dx is 0 and it stands edge on, and at a half turn the edges
            // have changed sides, so it shows mirrored because the picture coordinates stay with
            // them.
            const float dx = w * std::cos(a), dz = w * std::sin(a), y0 = cell.y0, y1 = cell.y1;
            const float corners[12] = {c - dx, y0, dz, c - dx, y1, dz, c + dx, y0, -dz, c + dx, y1, -dz};
            const float tcoords[8] = {cell.u0, cell.v0, cell.u0, cell.v1, cell.u1, cell.v0, cell.u1, cell.v1};
            setPositions(corners, 3);
            setTcoords(tcoords);
            glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        }
    glDisable(GL_DEPTH_TEST);
}
