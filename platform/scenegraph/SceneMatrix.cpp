/*
 * Column-major 4 x 4 arithmetic: the element at a row and column sits at index column * 4 + row,
 * which puts a translation at 12 and 13.
 */
#include "platform/scenegraph/SceneMatrix.h"

namespace platform {

SceneMatrix sceneMatrixIdentity() { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; }

SceneMatrix sceneMatrixMultiply(const SceneMatrix& a, const SceneMatrix& b)
{
    SceneMatrix out{};
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row) {
            float sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += a[k * 4 + row] * b[column * 4 + k];
            out[column * 4 + row] = sum;
        }
    return out;
}

SceneMatrix sceneMatrixFromAffine(const AffineTransform& t)
{
    return {t.a, t.b, 0, 0, t.c, t.d, 0, 0, 0, 0, 1, 0, t.tx, t.ty, 0, 1};
}

Point sceneMatrixApply(const SceneMatrix& m, Point p)
{
    // z is taken as 0, so the third column is not read.
    const float w = m[3] * p.x + m[7] * p.y + m[15];
    const float x = m[0] * p.x + m[4] * p.y + m[12];
    const float y = m[1] * p.x + m[5] * p.y + m[13];
    // x = 6 with w = 2 gives 3; a w of 0 cannot divide, so x and y are returned as they are.
    return w != 0 && w != 1 ? Point{x / w, y / w} : Point{x, y};
}

} // namespace platform
