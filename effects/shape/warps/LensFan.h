#pragma once

#include "effects/shape/warps/MeshVertices.h"

// A lens of the magnifier, the binoculars and the eyes: a triangle fan of the centre and
// segments + 1 rim points (the last closes the fan) on an ellipse, showing an elliptic patch of
// the picture. Rim point i, at angle a = i 2π / segments, sits at centre + (radiusX cos a,
// radiusY sin a) and shows picture coordinate shownCentre + (shownRadiusU cos a, shownRadiusV sin a).

inline constexpr int maxLensSegments = 36;
using LensFan = MeshVertices<maxLensSegments + 2>;

struct Lens {
    platform::Point centre;
    float radiusX = 0, radiusY = 0;
    // In picture coordinates.
    platform::Point shownCentre;
    float shownRadiusU = 0, shownRadiusV = 0;
};

// segments is kept within 3 .. maxLensSegments.
void buildLensFan(LensFan& fan, const Lens& lens, int segments);
