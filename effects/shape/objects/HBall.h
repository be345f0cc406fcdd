#pragma once

#include <array>
#include <functional>
#include <span>

#include "engine/render/Matrix.h"

// One ball of the hole scene: where it is, how fast it goes (units a second), its radius and how
// far it has rolled.
struct HBall {
    Vec3 pos{};
    Vec3 vel{};
    float r = 0.3f;
    Mat4 matx = mat4Identity();
};

// The scene the balls move in: a floor at y -0.5 outside a hole of radius 1, a wall down the
// hole, and the edge of the world beyond radius 6 or below -10.
struct HoleGeometry {
    static constexpr float floorY = -0.5f;
    static constexpr float holeRadius = 1;
    static constexpr float worldRadius = 6;
    static constexpr float bottom = -10;
    static constexpr float bounce = -0.9f;
    static constexpr float gravity = 0.5f;
};

// One pass of the balls by dt: travel, the hole's wall, the floor, rolling, collisions between
// balls, gravity; a ball that leaves the scene (or whose state is no longer a number) is placed
// anew by `place`.
void stepBalls(std::span<HBall> balls, float dt, const std::function<void(HBall&)>& place);
