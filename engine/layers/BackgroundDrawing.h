#pragma once

#include <array>

class Shader;
class StandardEffect;

// The "colorMatrix" of the "SwapColors" program: the texel (alpha forced to 1) times this matrix,
// column-major as GL takes it. Alpha always comes out 1.
using ColorMatrix4 = std::array<float, 16>;
// Every channel `weight` x (r + g + b): a grey picture.
ColorMatrix4 greyColorMatrix(float weight);
// Every channel times `factor`.
ColorMatrix4 scaledColorMatrix(float factor);
void uploadSwapColorsMatrix(Shader& shader, const ColorMatrix4& matrix);

// Drawing steps that several kinds of background share. Each runs under the GL lock with the
// effect's program bound by loadAttribs (the caller's, unless said otherwise).

// loadAttribs, then the standard quad in one colour given as the constant value of "color".
void drawQuadInColor(StandardEffect& effect, const std::array<float, 4>& rgba);

// A triangle strip of `count` vertices (two floats each, effect coordinates) with a colour of
// `components` floats (3 or 4) per vertex in the "color" attribute, whose array is enabled for
// this draw only; the bound program is the effect's, set up by the caller's loadAttribs.
void drawStripWithVertexColors(StandardEffect& effect, const float* positions, const float* colors, int components,
                               int count);

// The full colour of a hue (degrees), opaque, as RGBA for two vertices in a row: 8 floats.
void writeHueForVertexPair(float* rgbaPair, int hue);

// The star field's points: `count` vertices of `components` floats with "pointSize" (pixels) in
// the effect's program, set up by the caller's loadAttribs.
void drawPoints(StandardEffect& effect, const float* positions, int components, int count, float pointSize);

// A picture's texture on a texture unit with linear filtering; leaves unit 0 active, where the
// live picture is.
void bindPictureTexture(unsigned unit, unsigned name);
