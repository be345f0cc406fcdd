#pragma once

#include <vector>

// Triangle strips round the vertical axis, three floats a position and two a texture coordinate.
struct RingStrip {
    std::vector<float> positions;
    std::vector<float> tcoords;

    int count() const { return static_cast<int>(positions.size() / 3); }
};

// One ring of an annulus at height y: for j = 0 … segments, the inner vertex at radius r0 then
// the outer one at r1, with texture coordinates (u0 + uStep j, v0) and (u0 + uStep j, v1).
RingStrip annulusRing(int segments, float y, float r0, float r1, float u0, float uStep, float v0, float v1);
// A cylinder of `radius` from y0 to y1: the lower vertex then the upper one.
RingStrip cylinderStrip(int segments, float radius, float y0, float y1, float u0, float uStep, float v0, float v1);
