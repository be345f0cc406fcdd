#pragma once

#include <array>
#include <functional>

// The shape of the superquadric: the powers of its two angles, the radii of its ring (0 for a
// closed body), its scale per axis, how far round its second angle runs, and -1 for a ring.
struct Quadric {
    float epow = 1;
    float npow = 1;
    std::array<float, 2> innerR{0, 0};
    std::array<float, 3> baseMult{0.5f, 0.5f, 0.5f};
    float urange = 1.5707964f;
    float invert = 1;

    // A sphere of radius 0.5.
    static Quadric sphere() { return {}; }
    // A new shape from a source of uniform numbers in [0, 1): powers log-uniform between 0.3 and
    // 4, a ring or a closed body, scaled to fit the unit sphere.
    static Quadric random(const std::function<float()>& uniform);
    // Every field between a and b.
    static Quadric lerp(const Quadric& a, const Quadric& b, float t);
};
