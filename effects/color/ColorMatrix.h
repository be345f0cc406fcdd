#pragma once

#include <array>

class Shader;

// A 4 x 4 colour matrix as the colour-matrix program reads it: column-major, column j the recipe
// of output channel j (weights of red, green, blue and, in the fourth row, a constant).
using ColorMatrix = std::array<float, 16>;

ColorMatrix identityColorMatrix();
// Each channel 1 - value, alpha unchanged.
ColorMatrix negativeColorMatrix();
// Uploads to the program's "colorMatrix" (the program is in use).
void uploadColorMatrix(Shader& shader, const ColorMatrix& matrix);
