/*
 * Builds the fan of bands as a plain triangle list and draws it in one call. Each band is bounded
 * by two rays from a common origin and by a near and a far distance along them; its texture
 * coordinates come from the box around it.
 */
#include "effects/shape/tiles/DiagonalSplitEffect.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>

VANTOR_REGISTER_CLASS(DiagonalSplitEffect, StandardEffect);

DiagonalSplitEffect::Bands DiagonalSplitEffect::bands(float X, float Y, float aspect) {
    // Seen from this origin the view spans X to 3X across and Y to 3Y up. The fan therefore runs
    // from the lower-right corner at (3X, Y) to the upper-left one at (X, 3Y).
    const platform::Point origin{-2 * X, -2 * Y};
    const float a0 = std::atan2(Y, 3 * X);
    const float span = std::atan2(3 * Y, X) - a0;
    // Both the upper-right and the lower-left corner lie on the fan's diagonal.
    const float cornerAngle = std::atan2(Y, X);
    const auto along = [&](float angle, float distance) {
        return platform::Point{origin.x + distance * std::cos(angle), origin.y + distance * std::sin(angle)};
    };
    Bands result;
    std::size_t vertex = 0;
    for (int k = 1; k <= bandCount; ++k) {
        const float h = a0 + span * bandEdges[static_cast<std::size_t>(k - 1)];
        const float g = a0 + span * bandEdges[static_cast<std::size_t>(k)];
        const bool cornerInside = h < cornerAngle && cornerAngle < g;
        // A ray leaves the view at the nearer of its right and top edges and enters at the farther
        // of the left and bottom ones. The band takes the larger exit and the smaller entry of its
        // two rays.
        float outer = std::max(std::min(3 * X / std::cos(h), 3 * Y / std::sin(h)),
                               std::min(3 * X / std::cos(g), 3 * Y / std::sin(g)));
        float inner = std::min(std::max(X / std::cos(h), Y / std::sin(h)), std::max(X / std::cos(g), Y / std::sin(g)));
        // Between two rays on either side of the diagonal, the corners lie farther out and nearer
        // in than either ray's crossing, so their own distances are used.
        if (cornerInside) {
            outer = std::hypot(3 * X, 3 * Y);
            inner = std::hypot(X, Y);
        }
        const platform::Point nh = along(h, inner), wh = along(h, outer), wg = along(g, outer), ng = along(g, inner);
        const float left = ng.x, width = wh.x - ng.x, bottom = nh.y, height = wg.y - nh.y;
        const float boxAspect = width / height;
        // Only the longer side of the picture is cropped, about its middle. A view aspect of 2
        // over a square box gives sx = 0.5, so u runs from 0.25 to 0.75.
        const float sx = aspect > boxAspect ? boxAspect / aspect : 1;
        const float sy = aspect > boxAspect ? 1 : aspect / boxAspect;
        for (const platform::Point& p : {nh, wh, wg, nh, wg, ng}) {
            result.positions[2 * vertex] = p.x;
            result.positions[2 * vertex + 1] = p.y;
            result.tcoords[2 * vertex] = ((p.x - left) / width - 0.5f) * sx + 0.5f;
            result.tcoords[2 * vertex + 1] = ((p.y - bottom) / height - 0.5f) * sy + 0.5f;
            ++vertex;
        }
    }
    return result;
}

void DiagonalSplitEffect::draw() {
    if (!shader()) return;
    loadAttribs();
    const float aspect = size().height > 0 ? size().width / size().height : 1;
    const Bands b = bands(maxX(), maxY(), aspect);
    drawArrays(GL_TRIANGLES, b.positions.data(), b.tcoords.data(), vertexCount);
}
