/*
 * Moves a grid of points in two ways that share pos: relax while points are held, simulate once
 * they are free. Both write interior points only, so the rim stays where reset put it, and reset
 * has to run before either since the grids start out as zeros.
 */
#include "effects/shape/warps/SpringSheet.h"

#include <algorithm>
#include <cmath>

SpringSheet::Vector SpringSheet::restPosition(int i, int j) {
    // The 2.0 forces floating-point division: index 0 gives -1, 3 gives -1/3 and 9 gives 1.
    return {2.0 * i / (side - 1) - 1, 2.0 * j / (side - 1) - 1};
}

void SpringSheet::reset() {
    for (int i = 0; i < side; ++i)
        for (int j = 0; j < side; ++j) {
            pos[i][j] = restPosition(i, j);
            vel[i][j] = {};
            zpos[i][j] = 0;
            selected[i][j] = 0;
        }
}

bool SpringSheet::anyHeld() const {
    for (int i = 1; i < side - 1; ++i)
        for (int j = 1; j < side - 1; ++j)
            if (selected[i][j]) return true;
    return false;
}

void SpringSheet::relax() {
    // Held points are lifted before the averaging, so their neighbours rise in the same pass: a
    // free point with one held neighbour and three at depth 0 gets 2 / 4 = 0.5.
    for (int i = 1; i < side - 1; ++i)
        for (int j = 1; j < side - 1; ++j)
            if (selected[i][j]) zpos[i][j] = heldDepth;
    for (int i = 1; i < side - 1; ++i)
        for (int j = 1; j < side - 1; ++j) {
            if (selected[i][j]) continue;
            pos[i][j] = {(pos[i - 1][j].x + pos[i + 1][j].x + pos[i][j - 1].x + pos[i][j + 1].x) / 4,
                         (pos[i - 1][j].y + pos[i + 1][j].y + pos[i][j - 1].y + pos[i][j + 1].y) / 4};
            zpos[i][j] = (zpos[i - 1][j] + zpos[i + 1][j] + zpos[i][j - 1] + zpos[i][j + 1]) / 4;
        }
}

void SpringSheet::simulate(double dt) {
    // Long frames are split because a large explicit step could make the springs overshoot and
    // diverge; 0.05 s runs as 0.02, 0.02 and 0.01. With dt at 0 or below nothing moves and held
    // marks stay.
    for (double remaining = dt; remaining > 0; remaining -= maxStep) {
        const double h = std::min(remaining, maxStep);
        const double damping = std::exp(-h);
        for (int i = 1; i < side - 1; ++i)
            for (int j = 1; j < side - 1; ++j) {
                Vector& p = pos[i][j];
                Vector& v = vel[i][j];
                p.x += h * v.x;
                p.y += h * v.y;
                // The pull is zero when the point sits at the mean of its four neighbours, as on
                // the regular sheet.
                const double fx = pos[i - 1][j].x + pos[i + 1][j].x + pos[i][j - 1].x + pos[i][j + 1].x - 4 * p.x;
                const double fy = pos[i - 1][j].y + pos[i + 1][j].y + pos[i][j - 1].y + pos[i][j + 1].y - 4 * p.y;
                v.x = v.x * damping + stiffness * h * fx;
                v.y = v.y * damping + stiffness * h * fy;
                selected[i][j] = 0;
            }
    }
}

std::optional<std::pair<int, int>> SpringSheet::nearestFreeInteriorPoint(platform::Point p) const {
    std::optional<std::pair<int, int>> nearest;
    double best = 10;
    for (int i = 1; i < side - 1; ++i)
        for (int j = 1; j < side - 1; ++j) {
            if (selected[i][j]) continue;
            const double d = std::hypot(pos[i][j].x - p.x, pos[i][j].y - p.y);
            if (d < best) {
                best = d;
                nearest = {i, j};
            }
        }
    return nearest;
}
