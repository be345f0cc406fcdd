#pragma once

#include <array>
#include <optional>

#include "platform/foundation/Geometry.h"

// The rubber sheet of the deform warps: 10 × 10 points in the square from -1 to 1 (first index
// along x), the rim fixed. Held points are followed quasi-statically (the rest relaxes toward
// the mean of its neighbours); free, the sheet is a damped grid of springs of stiffness 8 whose
// speeds decay by e^-h over each sub-step h of at most 0.02 s, advanced by semi-implicit Euler
// steps in place (later points see their neighbours' new values).
struct SpringSheet {
    static constexpr int side = 10;
    static constexpr double stiffness = 8;
    static constexpr double maxStep = 0.02;
    // Depth of a held point, in front of the rest where folds overlap.
    static constexpr float heldDepth = 2;

    struct Vector {
        double x = 0, y = 0;
    };
    template <class T>
    using Grid = std::array<std::array<T, side>, side>;

    Grid<Vector> pos{};
    Grid<Vector> vel{};
    Grid<float> zpos{};
    Grid<int> selected{};

    // Point (i, j) of the regular sheet.
    static Vector restPosition(int i, int j);
    static bool interior(int i, int j) { return i > 0 && i < side - 1 && j > 0 && j < side - 1; }

    // The regular sheet at rest, nothing held.
    void reset();
    bool anyHeld() const;
    // Every held interior point moves to the front; every free one takes the mean of its four
    // neighbours' positions and depths.
    void relax();
    // dt seconds of the free springs; releases every point.
    void simulate(double dt);
    // The free interior point nearest to p (scanning x, then y, the first at the smallest
    // distance); none when all are held or all lie 10 or more away.
    std::optional<std::pair<int, int>> nearestFreeInteriorPoint(platform::Point p) const;
};
