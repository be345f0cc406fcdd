#pragma once

#include <cairo.h>

// The glyphs of the main screen's bar buttons, on the same 24-unit grid and stroke as the rest of
// the set (see Glyphs.h).
namespace glyph {

void layers(cairo_t* cr);       // three stacked sheets
void frames(cairo_t* cr);       // a picture inside a wide mat
void sliders(cairo_t* cr);      // three slider tracks with knobs
void crop(cairo_t* cr);
void smiley(cairo_t* cr);
void microphone(cairo_t* cr);
void backdrop(cairo_t* cr);     // a figure before a backdrop
void vignette(cairo_t* cr);     // a frame darkening towards its corners
void favourite(cairo_t* cr);    // an outlined star
void cameraSwap(cairo_t* cr);
void aspect(cairo_t* cr);       // a frame with arrows out of two corners
void library(cairo_t* cr);      // stacked pictures
void movieCamera(cairo_t* cr);
void tiltShift(cairo_t* cr);    // a sharp band between blurred ones
void noBlur(cairo_t* cr);
void bandBlur(cairo_t* cr);
void circleBlur(cairo_t* cr);
void back(cairo_t* cr);         // the grid of effects with a chevron
void expand(cairo_t* cr);       // an upward chevron; the button turns it
void gallery(cairo_t* cr);
// The settings form's marks.
void checkmark(cairo_t* cr);
void chevronRight(cairo_t* cr);

} // namespace glyph
