#pragma once

#include <vector>

#include "platform/foundation/Geometry.h"

class RenderTexture;

// The picture coordinates a full-view map's texels name, row by row from the bottom.
std::vector<platform::Point> readMap(RenderTexture& map);
// The distance between two coordinates in 10-bit units, across the seam where 1023 and 0 meet.
float wrappedUnits(float a, float b);
