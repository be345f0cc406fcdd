#pragma once

#include <string>

// Fragment texts of the edge looks: `main` after the picture ("s_texture"), the picture
// coordinate and its eight neighbours as "Sketch.vsh" passes them (tcoordVarying,
// tcoordDVarying, ... tcoordDRVarying) and
//   void sobel(out vec3 gx, out vec3 gy)
// which gives the Sobel gradient of each colour channel at the pixel.
std::string sobelFragment(const char* main);
// The same gradient from four taps instead of eight, for a picture drawn under LinearSampling
// (which a look that reads a deliberately blocky copy must not be).
std::string linearSobelFragment(const char* main);

// sobelFragment with, before `main`, the sketch program's ("Sketch.fsh") work on its uniforms
// "mult", "threshold", "base", "foregroundColor", "backgroundColor" and "useTexture":
//   vec4 sketchColour(vec4 paper)
// its colour at the pixel on that paper, and
//   vec4 sketchOver(vec4 below, vec4 picture)
// what it leaves when drawn with blending (source alpha, one minus source alpha) over `below`,
// `picture` its paper when "useTexture" is set: a look that drew a picture and then its sketch
// over it draws both in one pass. A look that passes its paper itself reads the picture only for
// the neighbours: llvmpipe takes the read of a choice on a uniform whichever way it goes.
std::string sketchFragment(const char* main);

// The nine varyings, for a vertex text of its own that feeds sobelFragment.
extern const char* const sobelVaryings;
