#pragma once

#include "platform/foundation/Geometry.h"

// Effect units and picture coordinates, the two coordinate systems of every warp.
//
// Effect units: the effect area spans -maxX..maxX by -maxY..maxY, y up, its shorter side
// measuring 2 (StandardEffect sets the half extents from the effect's size before each draw).
// Picture coordinates: the same area runs 0..1 on both axes, the texture coordinate at which the
// plain picture (StandardEffect::draw) shows a point. A mesh vertex placed at point P with the
// picture coordinate of point Q shows at P what the plain picture shows at Q.

inline platform::Point pictureCoordinateOf(platform::Point effectPoint, float maxX, float maxY) {
    return {(effectPoint.x + maxX) * 0.5f / maxX, (effectPoint.y + maxY) * 0.5f / maxY};
}

inline platform::Point effectPointOf(platform::Point pictureCoordinate, float maxX, float maxY) {
    return {(pictureCoordinate.x * 2 - 1) * maxX, (pictureCoordinate.y * 2 - 1) * maxY};
}
