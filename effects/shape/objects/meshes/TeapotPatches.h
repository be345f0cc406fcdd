#pragma once

#include <array>

// The classic teapot's 32 bicubic patches (one-based numbers into teapotPoints) and its 306
// control points, z up.
extern const std::array<std::array<int, 16>, 32> teapotPatches;
extern const std::array<std::array<float, 3>, 306> teapotPoints;
