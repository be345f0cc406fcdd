#include "effects/shape/slices/QuadBatch.h"

namespace {
// The two triangles of a four-vertex strip.
constexpr int stripTriangles[6] = {0, 1, 2, 2, 1, 3};
}

void QuadBatch::add(const platform::Rect& place, const platform::Rect& picture) {
    const float corners[8] = {place.minX(), place.minY(), place.maxX(), place.minY(),
                              place.minX(), place.maxY(), place.maxX(), place.maxY()};
    // The picture's corners as given, so a rectangle of negative size shows its part mirrored.
    const float u0 = picture.origin.x, u1 = picture.origin.x + picture.size.width;
    const float v0 = picture.origin.y, v1 = picture.origin.y + picture.size.height;
    const float tcoords[8] = {u0, v0, u1, v0, u0, v1, u1, v1};
    add(corners, tcoords);
}

void QuadBatch::add(const float corners[8], const float tcoords[8]) {
    for (int v : stripTriangles) {
        positions_.insert(positions_.end(), {corners[2 * v], corners[2 * v + 1]});
        tcoords_.insert(tcoords_.end(), {tcoords[2 * v], tcoords[2 * v + 1]});
    }
}

void QuadBatch::clear() {
    positions_.clear();
    tcoords_.clear();
}
