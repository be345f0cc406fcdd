#pragma once

#include <array>

class Shader;

// A 4 x 4 colour matrix as the colour-matrix program reads it: column-major, column j the recipe
// of output channel j (weights of red, green, blue and, in the fourth row, a constant).
using ColorMatrix = std::array<float, 16>;

ColorMatrix identityColorMatrix();
// Each channel 1 - value, alpha unchanged.
ColorMatrix negativeColorMatrix();

// The builders of the tints that tell repeated pictures apart; each leaves alpha unchanged.
// Each channel pushed towards white by its weight: a * value + 1 - a (1 leaves it, 0 makes it white).
ColorMatrix pushedColorMatrix(float red, float green, float blue);
// The grey mean (r + g + b) / 3 into the chosen channels, 0 in the others.
ColorMatrix greyColorMatrix(bool red, bool green, bool blue);
// Each channel halfway to white: 0.5 * value + 0.5.
ColorMatrix halfwayToWhiteColorMatrix();
// A scale of every channel is scaledColorMatrix (engine/layers/BackgroundDrawing.h).
// Uploads to the program's "colorMatrix" (the program is in use).
void uploadColorMatrix(Shader& shader, const ColorMatrix& matrix);
