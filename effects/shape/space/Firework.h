#pragma once

#include <array>
#include <vector>

// One spark of a burst. Velocities are in effect units per fifth of a second; (u, v) is the
// spark's place in the burst picture's inscribed disc (u^2 + v^2 <= 1).
struct Dot {
    float x = 0, y = 0, vx = 0, vy = 0, u = 0, v = 0;
    // Effect time after which the spark is no longer drawn.
    float endTime = 0;
};

// A rocket in flight (launching) or its burst. Its sparks are made once, at the launch.
struct Firework {
    float x = 0, y = 0, vx = 0, vy = 0;
    // While flying: when the rocket bursts.
    float timer = 0;
    // Twinkle strength of the sparks, 0 to 2.
    float sparkle = 0;
    std::array<float, 3> col{};
    bool launching = true;
    // Index into the picture list (which takes it modulo its length).
    int texture = 0;
    std::vector<Dot> dots;
};
