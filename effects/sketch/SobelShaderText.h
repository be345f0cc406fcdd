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

// The nine varyings, for a vertex text of its own that feeds sobelFragment.
extern const char* const sobelVaryings;
