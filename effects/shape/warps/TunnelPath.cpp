/*
 * Slides a window of points along the tunnel's ellipse and turns its first three points into a
 * camera matrix. Each advance() drops the nearest point and appends the next one, and camera()
 * only reads the path.
 */
#include "effects/shape/warps/TunnelPath.h"

#include <cmath>
#include <numbers>

platform::Point TunnelPath::farPoint(int s) {
    const float a = static_cast<float>(s) / 24;
    return {20 * std::cos(a), 40 * std::sin(a)};
}

void TunnelPath::advance() {
    for (int i = 0; i < points - 1; ++i) {
        x[i] = x[i + 1];
        y[i] = y[i + 1];
    }
    const platform::Point far = farPoint(step++);
    x[points - 1] = far.x;
    y[points - 1] = far.y;
}

TunnelPath::Camera TunnelPath::camera(const TunnelPath& path, float zOffset, float aspect, float pitch, float lift) {
    // At zOffset 0.5, d is 0.25 and e is 0.75, so the first stretch counts for three quarters. At
    // zOffset 2 the view equals that at 0 after one advance(), so the ride goes on without a jump.
    const float d = zOffset / segmentLength, e = 1 - d;
    const auto& sx = path.x;
    const auto& sy = path.y;
    Camera camera;
    camera.matrix = mat4MakePerspective(std::numbers::pi_v<float> / 4, aspect, 1, 100);
    const float turnX = -(e * std::atan2(sy[1] - sy[0], segmentLength) + d * std::atan2(sy[2] - sy[1], segmentLength));
    camera.matrix = mat4RotateX(camera.matrix, turnX + pitch);
    camera.yRotation = e * std::atan2(sx[1] - sx[0], segmentLength) + d * std::atan2(sx[2] - sx[1], segmentLength);
    camera.matrix = mat4RotateY(camera.matrix, camera.yRotation);
    camera.matrix =
        mat4Translate(camera.matrix, -(sx[0] * e + sx[1] * d), -lift - (sy[0] * e + sy[1] * d), zOffset);
    return camera;
}
