/*
 * Builds the view matrices and grid cells for effects that place flat pieces of the picture in
 * space.
 */
#include "effects/shape/space/SpaceProjection.h"

#include <cmath>
#include <numbers>

Mat4 spacePerspective(float maxX, float maxY, float farZ, float eye) {
    const float aspect = maxY > 0 ? maxX / maxY : 1;
    const Mat4 perspective = mat4MakePerspective(std::numbers::pi_v<float> / 4, aspect, 1, farZ);
    return mat4Translate(perspective, 0, 0, -eye);
}

Mat4 spaceFillingPerspective(float maxX, float maxY) {
    const float p = 1 / std::tan(std::numbers::pi_v<float> / 8);
    // At 7.5 units the view reaches 7.5 / p = 3.107 up from its middle, so with maxY = 1 the scene
    // is scaled by 3.107, depth included.
    const float s = maxY > 0 ? 7.5f / (p * maxY) : 1;
    return mat4Scale(spacePerspective(maxX, maxY, 100, 7.5f), s, s, s);
}

PlaneCell planeCell(int i, int j, int n, float maxX, float maxY) {
    const float fi = static_cast<float>(i), fj = static_cast<float>(j), fn = static_cast<float>(n);
    // A cell's x1 uses the same expression as its right neighbour's x0, so no gap opens between
    // them. With n = 4 and maxX = 1, cell 0 spans x from -1 to -0.5 and u from 0 to 0.25.
    return {-maxX + 2 * maxX * fi / fn, -maxX + 2 * maxX * (fi + 1) / fn, -maxY + 2 * maxY * fj / fn,
            -maxY + 2 * maxY * (fj + 1) / fn, fi / fn, (fi + 1) / fn, fj / fn, (fj + 1) / fn};
}
