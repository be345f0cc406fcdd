#pragma once

#include "engine/render/Matrix.h"

// The fixed perspective of the scenes in space: 45 degrees vertically over the effect's aspect,
// near plane 1, the viewer `eye` units in front of the plane z = 0. The caller ends it with
// flipYMatrix.
Mat4 spacePerspective(float maxX, float maxY, float farZ, float eye);

// The usual distance of the viewer: further back when the view is upright, so the scene fits.
inline float spaceEyeDistance(bool upright) { return upright ? 4.5f : 3.5f; }

// Perspective (far plane 100) seen from 7.5 units, scaled so that the plane z = 0 exactly fills
// the view: x = +-maxX and y = +-maxY land on its edges.
Mat4 spaceFillingPerspective(float maxX, float maxY);

// Cell (i, j) of an n x n grid over the view, with its part of the picture: i across from the
// left, j up from the bottom.
struct PlaneCell {
    float x0, x1, y0, y1;
    float u0, u1, v0, v1;
};
PlaneCell planeCell(int i, int j, int n, float maxX, float maxY);
