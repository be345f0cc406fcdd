/*
 * Builds triangle lists in the parallel arrays of MeshData, where positions and normals grow
 * together by three floats a vertex. The flat helpers give a triangle one shared normal,
 * addSmoothGrid samples a surface and estimates a normal at each point, and fitToRanges rescales a
 * finished mesh. recordOf comes last, since it hands out pointers into the arrays.
 */
#include "effects/shape/objects/meshes/MeshBuilder.h"

#include <algorithm>
#include <cmath>

namespace meshes {

namespace {

MeshPoint sub(const MeshPoint& a, const MeshPoint& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }

MeshPoint cross(const MeshPoint& a, const MeshPoint& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

float dot(const MeshPoint& a, const MeshPoint& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// A zero vector comes back unchanged, which avoids a division by zero.
MeshPoint normalized(const MeshPoint& v) {
    const float length = std::sqrt(dot(v, v));
    return length > 0 ? MeshPoint{v[0] / length, v[1] / length, v[2] / length} : v;
}

void push(std::vector<float>& to, const MeshPoint& p) { to.insert(to.end(), p.begin(), p.end()); }

} // namespace

void addFlatTriangle(MeshData& mesh, const MeshPoint& a, const MeshPoint& b, const MeshPoint& c,
                     const float* tcoords) {
    // Left unnormalized: its length is twice the triangle's area.
    const MeshPoint n = cross(sub(b, a), sub(c, a));
    for (const MeshPoint* p : {&a, &b, &c}) {
        push(mesh.positions, *p);
        push(mesh.normals, n);
    }
    if (tcoords) mesh.texcoords.insert(mesh.texcoords.end(), tcoords, tcoords + 6);
}

void addOutwardTriangle(MeshData& mesh, MeshPoint a, MeshPoint b, MeshPoint c, const MeshPoint& centre,
                        const float* tcoords) {
    const MeshPoint n = cross(sub(b, a), sub(c, a));
    const MeshPoint middle{(a[0] + b[0] + c[0]) / 3, (a[1] + b[1] + c[1]) / 3, (a[2] + b[2] + c[2]) / 3};
    // With the centre at the origin, the corners (0, 0, 1), (0, 1, 1), (1, 0, 1) give the normal
    // (0, 0, -1), which points inwards, so b and c change places.
    if (dot(n, sub(middle, centre)) < 0) std::swap(b, c);
    addFlatTriangle(mesh, a, b, c, tcoords);
}

void addFlatPolygon(MeshData& mesh, const std::vector<MeshPoint>& corners) {
    // A fan from corner 0, right for convex polygons: five corners give three triangles, fewer
    // than three give none.
    for (std::size_t i = 1; i + 1 < corners.size(); ++i) addFlatTriangle(mesh, corners[0], corners[i], corners[i + 1]);
}

void addSmoothGrid(MeshData& mesh, int columns, int rows, const std::function<MeshPoint(float, float)>& surface,
                   const MeshPoint& inside) {
    constexpr float h = 1e-3f;
    auto normalAt = [&](float u, float v) {
        // One-sided near the edges, and stepped inwards where a tangent vanishes (poles).
        for (float inset : {0.0f, 2 * h, 10 * h}) {
            const float uu = std::clamp(u, inset, 1 - inset), vv = std::clamp(v, inset, 1 - inset);
            const float u0 = std::max(0.0f, uu - h), u1 = std::min(1.0f, uu + h);
            const float v0 = std::max(0.0f, vv - h), v1 = std::min(1.0f, vv + h);
            const MeshPoint n = cross(sub(surface(u1, vv), surface(u0, vv)), sub(surface(uu, v1), surface(uu, v0)));
            // At a pole one tangent is zero and so is the product; the next pass then tries 0.002
            // from the edge, and the last one 0.01.
            if (dot(n, n) > 1e-18f) {
                const MeshPoint p = surface(u, v);
                return normalized(dot(n, sub(p, inside)) < 0 ? MeshPoint{-n[0], -n[1], -n[2]} : n);
            }
        }
        // With no usable tangents, the direction away from the inside point serves.
        return normalized(sub(surface(u, v), inside));
    };
    auto vertex = [&](int i, int j) {
        const float u = static_cast<float>(i) / static_cast<float>(columns);
        const float v = static_cast<float>(j) / static_cast<float>(rows);
        push(mesh.positions, surface(u, v));
        push(mesh.normals, normalAt(u, v));
    };
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < columns; ++i) {
            vertex(i, j);
            vertex(i + 1, j);
            vertex(i + 1, j + 1);
            vertex(i, j);
            vertex(i + 1, j + 1);
            vertex(i, j + 1);
        }
}

void fitToRanges(MeshData& mesh, const MeshPoint& low, const MeshPoint& high) {
    MeshPoint lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        lo[i % 3] = std::min(lo[i % 3], mesh.positions[i]);
        hi[i % 3] = std::max(hi[i % 3], mesh.positions[i]);
    }
    MeshPoint scale{};
    // An axis from -2 to 2 fitted to 0 to 1 gets the scale 0.25, so 1 becomes 0.75. A flat axis
    // keeps scale 1 and moves to low.
    for (int k = 0; k < 3; ++k) scale[k] = hi[k] > lo[k] ? (high[k] - low[k]) / (hi[k] - lo[k]) : 1;
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        const std::size_t k = i % 3;
        mesh.positions[i] = low[k] + (mesh.positions[i] - lo[k]) * scale[k];
    }
    // Normals take the inverse scale; unit normals stay unit.
    for (std::size_t i = 0; i < mesh.normals.size(); i += 3) {
        // Dividing keeps a normal perpendicular to the stretched surface: at scale (2, 1, 1), (1,
        // 1, 0) turns towards (0.5, 1, 0).
        MeshPoint n{mesh.normals[i] / scale[0], mesh.normals[i + 1] / scale[1], mesh.normals[i + 2] / scale[2]};
        const MeshPoint before{mesh.normals[i], mesh.normals[i + 1], mesh.normals[i + 2]};
        const float length = std::sqrt(dot(before, before));
        n = normalized(n);
        for (int k = 0; k < 3; ++k) mesh.normals[i + static_cast<std::size_t>(k)] = n[k] * length;
    }
}

// The record points into the mesh, so the mesh must outlive it and its arrays must not grow
// meanwhile.
Model recordOf(const MeshData& mesh) {
    Model model;
    model.positions = mesh.positions.data();
    model.normals = mesh.normals.data();
    model.count = mesh.count();
    model.texcoords = mesh.texcoords.empty() ? nullptr : mesh.texcoords.data();
    model.textureScale = mesh.textureScale;
    return model;
}

} // namespace meshes
