/*
 * Lays the picture out as 64 separate quads on a plane that fills the view and moves them to and
 * fro in depth with effect time, keeping no state of its own between frames.
 */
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
            const PlaneCell c = planeCell(i, j, n, maxX(), maxY());
            // Tiles on a diagonal share a phase, and the phases of 0 to 3 radians repeat every
            // fourth diagonal, so tiles (1, 2) and (3, 4) move together.
            const float z = 0.5f * std::sin(t() + static_cast<float>((i + j) % 4));
            const float corners[12] = {c.x0, c.y0, z, c.x0, c.y1, z, c.x1, c.y0, z, c.x1, c.y1, z};
            const float tcoords[8] = {c.u0, c.v0, c.u0, c.v1, c.u1, c.v0, c.u1, c.v1};
            setPositions(corners, 3);
            setTcoords(tcoords);
            glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        }
    glDisable(GL_DEPTH_TEST);
}
