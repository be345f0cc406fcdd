/*
 * Evaluates bicubic Bézier patches on a regular grid to build the teapot as unindexed triangles.
 * makeTeapot walks each patch cell by cell and takes every corner's position from sample and its
 * normal from normalAt, which calls sample again for the tangents. The helpers work in the
 * patches' own axes, and the turn to y up happens only as a vertex is stored. Centring and scaling
 * come last, because they need the extents of the whole mesh.
 */
#include <algorithm>
#include <cmath>

#include "effects/shape/objects/meshes/MeshBuilder.h"
#include "effects/shape/objects/meshes/Meshes.h"
#include "effects/shape/objects/meshes/TeapotPatches.h"

namespace meshes {

namespace {

constexpr int quadsPerSide = 10;

using Point = MeshPoint;

// Weight of control point i on a cubic Bézier curve. The four weights sum to 1, at t = 0.5 as
// 0.125 + 0.375 + 0.375 + 0.125.
float bernstein(int i, float t) {
    const float s = 1 - t;
    switch (i) {
    case 0: return s * s * s;
    case 1: return 3 * s * s * t;
    case 2: return 3 * s * t * t;
    default: return t * t * t;
    }
}

float bernsteinSlope(int i, float t) {
    const float s = 1 - t;
    switch (i) {
    case 0: return -3 * s * s;
    case 1: return 3 * s * s - 6 * s * t;
    case 2: return 6 * s * t - 3 * t * t;
    default: return 3 * t * t;
    }
}

struct PatchSample {
    Point position, du, dv;
};

PatchSample sample(const std::array<int, 16>& patch, float u, float v) {
    PatchSample s{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            // Row i of the patch follows u and column j follows v.
            const auto& p = teapotPoints[static_cast<std::size_t>(patch[static_cast<std::size_t>(4 * i + j)] - 1)];
            const float b = bernstein(i, u) * bernstein(j, v);
            const float bu = bernsteinSlope(i, u) * bernstein(j, v);
            const float bv = bernstein(i, u) * bernsteinSlope(j, v);
            for (int k = 0; k < 3; ++k) {
                s.position[k] += b * p[k];
                s.du[k] += bu * p[k];
                s.dv[k] += bv * p[k];
            }
        }
    return s;
}

Point crossOf(const Point& a, const Point& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// The outward unit normal; at a pole of a patch (a vanishing tangent, left only with rounding
// noise) it is taken a little way in.
Point normalAt(const std::array<int, 16>& patch, float u, float v) {
    // The exact point is tried first. Clamping moves only coordinates near an edge, so u = 0, v =
    // 0.5 becomes 0.001, 0.5 on the second try.
    for (float inset : {0.0f, 1e-3f, 1e-2f}) {
        const PatchSample s = sample(patch, std::clamp(u, inset, 1 - inset), std::clamp(v, inset, 1 - inset));
        const Point n = crossOf(s.du, s.dv);
        const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        if (length > 1e-4f) return {-n[0] / length, -n[1] / length, -n[2] / length};
    }
    return {0, 0, 1};
}

} // namespace

MeshData makeTeapot() {
    MeshData mesh;
    auto emit = [&](const std::array<int, 16>& patch, int i, int j) {
        const float u = static_cast<float>(i) / quadsPerSide, v = static_cast<float>(j) / quadsPerSide;
        const Point p = sample(patch, u, v).position;
        const Point n = normalAt(patch, u, v);
        // (x, y, z) becomes (x, z, -y), a quarter turn about x. Normals take the same turn, so
        // they stay perpendicular to the surface.
        mesh.positions.insert(mesh.positions.end(), {p[0], p[2], -p[1]});
        mesh.normals.insert(mesh.normals.end(), {n[0], n[2], -n[1]});
    };
    for (const auto& patch : teapotPatches)
        for (int i = 0; i < quadsPerSide; ++i)
            for (int j = 0; j < quadsPerSide; ++j) {
                emit(patch, i, j);
                emit(patch, i + 1, j);
                emit(patch, i + 1, j + 1);
                emit(patch, i, j);
                emit(patch, i + 1, j + 1);
                emit(patch, i, j + 1);
            }
    // Z up became y up; now centred and scaled alike on every axis to a half width of 1.
    float low[3] = {1e9f, 1e9f, 1e9f}, high[3] = {-1e9f, -1e9f, -1e9f};
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        low[i % 3] = std::min(low[i % 3], mesh.positions[i]);
        high[i % 3] = std::max(high[i % 3], mesh.positions[i]);
    }
    // Only the x extent sets the scale, which keeps the proportions and lets the normals stand
    // unchanged.
    const float scale = 2 / (high[0] - low[0]);
    for (std::size_t i = 0; i < mesh.positions.size(); ++i)
        mesh.positions[i] = (mesh.positions[i] - (low[i % 3] + high[i % 3]) / 2) * scale;
    return mesh;
}

} // namespace meshes
