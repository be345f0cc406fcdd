#pragma once

#include <array>
#include <functional>

#include "effects/shape/objects/Model.h"

using MeshPoint = std::array<float, 3>;

// Helpers of the mesh generators: flat triangles with their face normal, smooth grids, and the
// fitting of a mesh to its extents.
namespace meshes {

// One triangle with its unnormalised face normal (a b c counter-clockwise seen from outside);
// texture coordinates when given.
void addFlatTriangle(MeshData& mesh, const MeshPoint& a, const MeshPoint& b, const MeshPoint& c,
                     const float* tcoords = nullptr);
// The same, its corners reordered when needed so that the face looks away from `centre`.
void addOutwardTriangle(MeshData& mesh, MeshPoint a, MeshPoint b, MeshPoint c, const MeshPoint& centre,
                        const float* tcoords = nullptr);
// A convex planar polygon as a fan of n - 2 flat triangles from its first corner.
void addFlatPolygon(MeshData& mesh, const std::vector<MeshPoint>& corners);

// A smooth surface over a grid of (columns + 1) x (rows + 1) points of `surface` (u and v in
// 0 … 1): two triangles a cell, normals from the surface's own tangents (unit length), turned to
// point away from `inside`.
void addSmoothGrid(MeshData& mesh, int columns, int rows, const std::function<MeshPoint(float u, float v)>& surface,
                   const MeshPoint& inside);

// Scales and moves the mesh on each axis so that it spans [low, high]; the normals follow.
void fitToRanges(MeshData& mesh, const MeshPoint& low, const MeshPoint& high);

// The constant record of generated data (kept for the rest of the run).
Model recordOf(const MeshData& mesh);

} // namespace meshes
