/*
 * Draws the picture as two four-vertex strips that share the quadrilateral's centre. draw passes
 * the view's own corners and matrix to drawWithTopLeft, which takes any quadrilateral and loads
 * the attributes again under the matrix it was given.
 */
#include "effects/shape/tiles/CheckerboardEffect.h"

#include <GLES2/gl2.h>

#include "engine/render/Numeric.h"

VANTOR_REGISTER_CLASS(CheckerboardEffect, StandardEffect);

void CheckerboardEffect::drawWithTopLeft(platform::Point topLeft, platform::Point topRight, platform::Point bottomLeft,
                                         platform::Point bottomRight, const float tcoords[8], const Mat4& matrix) {
    // The matrix is held by pointer, so it must be set before loadAttribs and outlive both draws;
    // it is cleared at the end.
    setMvpMatrixRef(&matrix);
    loadAttribs();
    const platform::Point left = midPoint(bottomLeft, topLeft), right = midPoint(bottomRight, topRight);
    const platform::Point bottom = midPoint(bottomLeft, bottomRight), top = midPoint(topLeft, topRight);
    const platform::Point centre = midPoint(left, right);
    // Both quarters list their corners in the order of tcoords: lower left, upper left, lower
    // right, upper right.
    const float lowerLeft[8] = {bottomLeft.x, bottomLeft.y, left.x, left.y, bottom.x, bottom.y, centre.x, centre.y};
    const float upperRight[8] = {centre.x, centre.y, top.x, top.y, right.x, right.y, topRight.x, topRight.y};
    drawArrays(GL_TRIANGLE_STRIP, lowerLeft, tcoords, 4);
    drawArrays(GL_TRIANGLE_STRIP, upperRight, tcoords, 4);
    setMvpMatrixRef(nullptr);
}

void CheckerboardEffect::draw() {
    if (!shader()) return;
    loadAttribs();
    static constexpr float tcoords[8] = {0, 0, 0, 1, 1, 0, 1, 1};
    // A copy: loadAttribs rewrites the effect's own matrix while the reference points at it.
    const Mat4 own = mvpMatrix();
    const float x = maxX(), y = maxY();
    drawWithTopLeft({-x, y}, {x, y}, {-x, -y}, {x, -y}, tcoords, own);
}
