#pragma once

#include <vector>

#include "platform/foundation/Geometry.h"

// Ear clipping of simple polygons, for the outlines of puzzle pieces.

// The signed area of a closed outline (positive when it runs counter-clockwise, y up).
float polygonArea(const std::vector<platform::Point>& outline);
// Whether p lies inside or on the triangle a, b, c (counter-clockwise).
bool isInsideTriangle(platform::Point a, platform::Point b, platform::Point c, platform::Point p);
// Whether the corner u, v, w of the remaining outline (indices into `outline` through `remaining`,
// which runs counter-clockwise) is convex and holds no other remaining point.
bool isEar(const std::vector<platform::Point>& outline, int u, int v, int w, const std::vector<int>& remaining);
// The outline without points that repeat their predecessor or lie on the line through their
// neighbours: they add nothing to the shape, and a point on a clipped triangle's edge would count
// as inside it and could keep every remaining corner from being an ear.
std::vector<platform::Point> withoutDegeneratePoints(const std::vector<platform::Point>& outline);
// Appends the triangles of the closed outline to `triangles`, three points each, counter-clockwise.
// False for fewer than three points, or when no ear is left to clip (the triangles made so far stay).
bool triangulatePolygon(const std::vector<platform::Point>& outline, std::vector<platform::Point>& triangles);
