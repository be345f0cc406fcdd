#pragma once

#include <array>

class Shader;

// GL steps that the effects keeping pictures between frames share. All need the GL lock.

// Corners in strip order (lower left, lower right, upper left, upper right) over the effect area.
std::array<float, 8> fullQuad(float maxX, float maxY);
// The same corners in the order lower left, upper left, lower right, upper right, as the
// history passes draw them (texture coordinates in the same order: historyTcoords).
std::array<float, 8> historyQuad(float maxX, float maxY);
inline constexpr std::array<float, 8> unitTcoords = {0, 0, 1, 0, 0, 1, 1, 1};
inline constexpr std::array<float, 8> historyTcoords = {0, 0, 0, 1, 1, 0, 1, 1};

// Binds `name` on texture unit `unit` with linear or nearest filtering.
void bindTextureOnUnit(unsigned unit, unsigned name, bool linear);
// The program's "textureBaseMatrix" (and "textureEffectMatrix", when it has one) as identity:
// the program reads a render texture that already holds the picture as shown.
void uploadIdentityTextureMatrices(Shader& shader);
// A per-vertex attribute given one value for every vertex (its array switched off).
void setConstantAttribute(Shader& shader, const char* name, float value);
void setConstantAttribute(Shader& shader, const char* name, const std::array<float, 4>& value);
void setUniform(Shader& shader, const char* name, float value);
void setUniform(Shader& shader, const char* name, int value);

// Clears the bound framebuffer's colour to `rgba` and puts the clear colour back, so that render
// textures made later (which clear with the current colour) still start transparent.
void clearColour(const std::array<float, 4>& rgba);

// The driver's largest texture side (needs the GL lock); 0 when it cannot be read.
int maxTextureSide();
