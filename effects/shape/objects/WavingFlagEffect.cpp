/*
 * Rebuilds the flag on each frame as rows of triangle strips. draw first sets sintt1_ and sintt2_,
 * the slowly swinging strengths of two of the waves, because doFlag reads them for each grid
 * point. Neighbouring strips compute their common row from the same inputs, so they meet without
 * gaps.
 */
#include "effects/shape/objects/WavingFlagEffect.h"

#include <GLES2/gl2.h>

#include <cmath>
#include <vector>

#include "engine/effect/EffectEnvironment.h"

VANTOR_REGISTER_CLASS(WavingFlagEffect, Rotating3DEffect);

void WavingFlagEffect::doFlag(Vertex& vertex, float fx, float fy) const {
    // Shifts the phase by x + y, so the ripples run diagonally; the factor fx below keeps the edge
    // at the pole still.
    const float p = vertex.x + vertex.y;
    const float w = -6 * t();
    vertex.x += 0.5f * sintt1_ * fx * std::sin(1.45f * w + p);
    vertex.y += 0.5f * sintt2_ * fx * std::sin(3.12f * w + p) - 0.9f * fy;
    vertex.z = 0.5f * fx * std::sin(2.2f * w + p);
    if (EffectEnvironment::current()->isTallScreen() && size().width < size().height) vertex.z -= 1;
}

void WavingFlagEffect::draw() {
    loadAttribs();
    update();
    const int c = gridSize();
    const float cf = static_cast<float>(c);
    enableDepthTest();
    const float w = -6 * t();
    sintt1_ = std::sin(0.12f * w);
    sintt2_ = std::sin(0.15f * w);
    std::vector<float> positions(static_cast<std::size_t>(6 * c)), tcoords(static_cast<std::size_t>(4 * c));
    for (int r = 0; r < c; ++r) {
        for (int i = 0; i < c; ++i) {
            const float x = -maxX() + 2 * maxX() * static_cast<float>(i) / cf;
            const float fx = static_cast<float>(i) / cf;
            for (int k = 0; k < 2; ++k) {
                const float row = static_cast<float>(r + k);
                Vertex v{x, -maxY() + 2 * maxY() * row / cf, 0};
                // The sag grows away from the pole and towards row 0: fy is 0.95 there in the last
                // of 20 columns, and 0 at row c.
                doFlag(v, fx, (1 - row / cf) * fx);
                const std::size_t at = static_cast<std::size_t>(2 * i + k);
                positions[3 * at] = v.x;
                positions[3 * at + 1] = v.y;
                positions[3 * at + 2] = v.z;
                // The last column is i = c - 1, so this divisor gives it the picture's edge.
                tcoords[2 * at] = static_cast<float>(i) / static_cast<float>(c - 1);
                tcoords[2 * at + 1] = row / cf;
            }
        }
        setPositions(positions.data(), 3);
        setTcoords(tcoords.data());
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 2 * c);
    }
    glDisable(GL_DEPTH_TEST);
}
