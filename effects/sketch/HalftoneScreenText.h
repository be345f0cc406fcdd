#pragma once

#include <string>

// The fragment text of the halftone screens drawn as one full-screen pass: each fragment finds the
// dots of each screen that may reach it and covers itself as llvmpipe rasterises a GL point of
// that dot's size, so the pass draws what the screens' points drew. A point of size s at window
// position c covers the fragments whose centres lie in the square c +- s/2 after both are snapped
// to 1/256 pixel (the size rounded to the nearest 1/256, at least one pixel; the square's corner
// the snapped centre less half the snapped width, rounded down; its left and lower edges in, its
// right and upper ones out); the dot's round shape then keeps those whose point coordinate lies
// within half of the centre (a shade more on llvmpipe), the coordinate being the offset from the
// unsnapped centre over the snapped size. Points whose centres lie off the viewport still draw
// their part on it. Overlapping dots of a screen are all of one opaque colour, so their order
// does not show.
//
// The dots' sizes come from a table drawn before by halftoneSizesFragment, nx x ny texels a screen.
//
// Uniforms of both:
//   "pitch"        dx, dy, w, h: the dot spacing and the effect's size in pixels
//   "gridCount"    nx, ny; "oddShift" 0.5 / nx, the odd rows' further offset
//   "offsets[3]"   each screen's offset in texture units
// of the screens:
//   "s_sizes"      the size table, read nearest; "sizesStep" one over its width and height
//   "corner"       maxX, maxY; "screenMatrix" the mvp's x and y scale and offset (m0, m5, m12, m13)
//   "viewportMap"  half the viewport's width and height and its centre in window pixels
//   "reach"        how many dot steps from a fragment, along a row and across rows, a dot may cover
//                  it: a fragment looks at the rows within reach and along each at the dots within
//                  reach, at most the shape's counts of each
//   "paper"        the paper colour; "dotColor" the dots' colour (one screen only)
// In colour, three screens each take their own channel away in black; otherwise one screen of
// dots in "dotColor" over all four channels. `main` follows, with
//   vec4 halftone()  the screens' colour at the fragment.
struct HalftoneScreenShape {
    bool colour = true;
    int rowsLooked = 2, dotsLooked = 2;
    // With an edge slack of n, every dot reaches n/256 pixel past its square's edges and n/1024 of
    // its size past its round edge (less for n below 0): drawn with +1 and -1, the pixels that
    // differ are those on a dot's edge, where the rasteriser's rounding decides.
    int edgeSlack = 0;

    bool operator==(const HalftoneScreenShape&) const = default;
};
std::string halftoneScreenText(const HalftoneScreenShape& shape);

// The size table's fragment program: each dot's point size as the point program works it out,
// from the picture ("s_texture", "textureBaseMatrix", "textureEffectMatrix"), "msize" and each
// screen's weights "brightnessMult[3]", in 1/256 pixel as the rasteriser rounds it.
std::string halftoneSizesFragment();
