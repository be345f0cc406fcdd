#include "effects/shape/objects/HBall.h"

#include <cmath>

namespace {

float horizontal(const Vec3& p) { return std::hypot(p[0], p[2]); }

bool finite(const HBall& b) {
    for (int k = 0; k < 3; ++k)
        if (!std::isfinite(b.pos[k]) || !std::isfinite(b.vel[k])) return false;
    return true;
}

void travel(HBall& b, float dt) {
    const float d0 = horizontal(b.pos);
    for (int k = 0; k < 3; ++k) b.pos[k] += dt * b.vel[k];
    const float d1 = horizontal(b.pos);
    const float inner = HoleGeometry::holeRadius - b.r;
    // Inside the hole, reaching its wall: back off it with 90 % of the speed.
    if (d0 < inner && d1 > inner && b.pos[1] < b.r + HoleGeometry::floorY) {
        b.vel[0] *= HoleGeometry::bounce;
        b.vel[2] *= HoleGeometry::bounce;
        b.pos[0] *= inner / d1;
        b.pos[2] *= inner / d1;
    }
    // On the floor outside the hole.
    if (b.pos[1] - b.r < HoleGeometry::floorY && horizontal(b.pos) > HoleGeometry::holeRadius) {
        b.pos[1] = b.r + HoleGeometry::floorY;
        b.vel[1] *= HoleGeometry::bounce;
    }
    const float rolling = std::hypot(b.vel[0], b.vel[2]);
    // A ball with no sideways speed has no axis to roll about.
    if (rolling > 0) b.matx = mat4Multiply(mat4MakeAxisRotation({b.vel[2], 0, -b.vel[0]}, 0.02f * rolling), b.matx);
}

void collide(HBall& a, HBall& b) {
    Vec3 d{a.pos[0] - b.pos[0], a.pos[1] - b.pos[1], a.pos[2] - b.pos[2]};
    float distance = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    if (distance >= a.r + b.r) return;
    const float speed = std::sqrt(a.vel[0] * a.vel[0] + a.vel[1] * a.vel[1] + a.vel[2] * a.vel[2]);
    // A ball at rest cannot be moved back along its way.
    if (speed > 0) {
        const float back = (a.r + b.r - distance) / speed;
        for (int k = 0; k < 3; ++k) a.pos[k] -= a.vel[k] * back;
        d = {a.pos[0] - b.pos[0], a.pos[1] - b.pos[1], a.pos[2] - b.pos[2]};
        distance = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    }
    // Coincident centres have no direction between them: they part along x.
    const Vec3 n = distance > 0 ? Vec3{d[0] / distance, d[1] / distance, d[2] / distance} : Vec3{1, 0, 0};
    const float m = ((a.vel[0] - b.vel[0]) * n[0] + (a.vel[1] - b.vel[1]) * n[1] + (a.vel[2] - b.vel[2]) * n[2]) / 2;
    for (int k = 0; k < 3; ++k) {
        a.vel[k] -= 2 * m * n[k];
        b.vel[k] += 2 * m * n[k];
    }
}

} // namespace

void stepBalls(std::span<HBall> balls, float dt, const std::function<void(HBall&)>& place) {
    for (std::size_t i = 0; i < balls.size(); ++i) {
        HBall& b = balls[i];
        travel(b, dt);
        for (std::size_t j = 0; j < balls.size(); ++j)
            if (j != i) collide(b, balls[j]);
        b.vel[1] -= HoleGeometry::gravity * dt;
        if (!finite(b) || horizontal(b.pos) > HoleGeometry::worldRadius || b.pos[1] < HoleGeometry::bottom) place(b);
    }
}
