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

// sobelFragment with, before `main`,
//   vec4 sketchOver(vec4 below, vec4 picture)
// the colour that the sketch program ("Sketch.fsh", with its uniforms "mult", "threshold", "base",
// "foregroundColor", "backgroundColor" and "useTexture", `picture` its paper when "useTexture" is
// set) leaves when it is drawn with blending (source alpha, one minus source alpha) over `below`:
// a look that drew a picture and then its sketch over it draws both in one pass.
std::string sketchOverFragment(const char* main);

// The nine varyings, for a vertex text of its own that feeds sobelFragment.
extern const char* const sobelVaryings;
