#include "effects/shape/warps/DistortEffect.h"

#include <GLES2/gl2.h>

VANTOR_REGISTER_CLASS(DistortEffect, DeformEffect);

void DistortEffect::drawSheet() {
    constexpr int vertices = 2 * SpringSheet::side;
    float positions[3 * vertices], tcoords[2 * vertices];
    for (int j = 0; j < SpringSheet::side - 1; ++j) {
        // Each pair of vertices, (i, j) and (i, j + 1), is one segment.
        buildStrip(j, false, positions, tcoords);
        setPositions(positions, 3);
        setTcoords(tcoords);
        glDrawArrays(GL_LINES, 0, vertices);
    }
}
