/*
 * Places the vertices of the shared grid and draws it strip by strip, asking a callback which
 * point of the picture each vertex shows.
 */
#include "effects/shape/warps/GridMesh.h"

#include <GLES2/gl2.h>

platform::Point gridPosition(int i, int j, float maxX, float maxY) {
    constexpr float cells = gridStrips;
    // Column j gives x and row i gives y; 0 and 31 fall exactly on the two opposite edges.
    return {2 * maxX * static_cast<float>(j) / cells - maxX, 2 * maxY * static_cast<float>(i) / cells - maxY};
}

PictureRect PictureRect::of(const Effect& effect) {
    const platform::Size size = effect.size();
    float coords[8];
    effect.getTextureCoords(coords, size.width > 0 ? size.height / size.width : 1, 1);
    // The first and the last corner are diagonal opposites, so their difference is the window's
    // size.
    return {coords[0], coords[1], coords[6] - coords[0], coords[7] - coords[1]};
}

void drawWarpedGrid(StandardEffect& effect, const PictureRect& picture,
                    const std::function<platform::Point(platform::Point vertex)>& shown) {
    const float maxX = effect.maxX(), maxY = effect.maxY();
    GridStrip strip;
    for (int row = 0; row < gridStrips; ++row) {
        buildGridStrip(strip, row, maxX, maxY, [&](int, int, platform::Point position) {
            return picture.coordinateOf(shown(position), maxX, maxY);
        });
        strip.draw(effect, GL_TRIANGLE_STRIP);
    }
}
