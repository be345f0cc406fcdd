/*
 * Fills each grid cell with the part of the picture that lies at that cell's place, so the cells
 * together form one picture. Choosing the live cell, storing and showing are inherited from
 * SnapshotsEffect; the overrides here supply the tap mapping and the cell drawing.
 */
#include "effects/time/PartialSnapshotsEffect.h"

#include <GLES2/gl2.h>

#include <utility>

#include "effects/time/FrameCells.h"
#include "engine/effect/MultiEffect.h"

VANTOR_REGISTER_CLASS(PartialSnapshotsEffect, StandardEffect)
    .classOperation(multiEffectListOperationName,
                    MultiEffectListOperation([](const std::string&) { return PartialSnapshotsEffect::multiEffectList(); }))
    .classOperation(multiEffectSetupOperationName, MultiEffectSetupOperation([](const std::string&, MultiEffect& group) {
                        group.setAllChildrenGetTouches(false);
                    }));

EffectList PartialSnapshotsEffect::multiEffectList() {
    EffectList children;
    const std::pair<int, int> grids[] = {{1, 3}, {3, 3}, {3, 1}, {4, 1}, {5, 1}, {1, 4}, {1, 5}};
    for (auto [x, y] : grids)
        children.push_back(std::make_shared<PartialSnapshotsEffect>(x, y));
    children.push_back(std::make_shared<PartialSnapshotsEffect>(8, 8, true));
    return children;
}

// The index must agree with writeLiveCell(), which reads it as row * columns + column.
std::optional<int> PartialSnapshotsEffect::cellAtPoint(platform::Point point) {
    return gridCellAtPoint(point, maxX(), maxY(), gridX(), gridY(), true);
}

// The cell's rectangle of the view (rows from the bottom) with the matching part of the view's crop.
void PartialSnapshotsEffect::writeLiveCell(int cell) {
    const int columns = gridX(), rows = gridY();
    const float column = static_cast<float>(cell % columns), row = static_cast<float>(cell / columns);
    const float x = maxX(), y = maxY();
    const float left = 2 * x * column / columns - x, right = 2 * x * (column + 1) / columns - x;
    const float bottom = 2 * y * row / rows - y, top = 2 * y * (row + 1) / rows - y;
    const float quad[8] = {left, bottom, right, bottom, left, top, right, top};
    float crop[8];
    getTextureCoords(crop, size().width > 0 ? size().height / size().width : 1, 1);
    // The first and last crop corners are opposite ones; interpolating between them also keeps a
    // mirrored crop mirrored. For a crop from 0 to 1, cell 5 of 3 x 3 reads u from 2/3 to 1 and v
    // from 1/3 to 2/3.
    const float s0 = crop[0], t0 = crop[1], s1 = crop[6], t1 = crop[7];
    auto s = [&](float f) { return s0 + (s1 - s0) * f; };
    auto t = [&](float f) { return t0 + (t1 - t0) * f; };
    const float u0 = s(column / columns), u1 = s((column + 1) / columns);
    const float v0 = t(row / rows), v1 = t((row + 1) / rows);
    const float tcoords[8] = {u0, v0, u1, v0, u0, v1, u1, v1};
    drawArrays(GL_TRIANGLE_STRIP, quad, tcoords, 4);
}
