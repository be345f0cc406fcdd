#pragma once

#include <array>

#include "engine/render/Matrix.h"
#include "platform/foundation/Geometry.h"

// The winding axis of the tunnels: 51 points, point i at depth -2i, the far ones made along an
// ellipse of 20 by 40 units that one loop covers in 2π × 24 (about 151) points. The camera rides
// along the axis between points 0 and 1, `zOffset` (0..2) units into that stretch.
struct TunnelPath {
    static constexpr int points = 51;
    static constexpr float segmentLength = 2;

    std::array<float, points> x{};
    std::array<float, points> y{};
    int step = 0;  // far points made so far

    // The far point made as the s-th.
    static platform::Point farPoint(int s);
    // Every point moves one place toward the camera and a new far point is made.
    void advance();

    struct Camera {
        Mat4 matrix;
        float yRotation = 0;  // the turn about y, radians
    };
    // A perspective of π/4 vertically (near 1, far 100) looking along the axis, turned by the
    // slopes of the path's first two stretches mixed by how far the camera is into the first;
    // `pitch` tilts it further down and `lift` raises it above the axis.
    static Camera camera(const TunnelPath& path, float zOffset, float aspect, float pitch = 0, float lift = 0);
};
