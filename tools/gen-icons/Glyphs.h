#pragma once

#include <cairo.h>

// The UI glyphs, each drawn on a 24 x 24 unit grid (the caller scales the context) in the current
// source colour, with one stroke width and round ends, so that they read as one set.
namespace glyph {

inline constexpr double stroke = 1.8;

void begin(cairo_t* cr);  // stroke width, caps and joins of the set
void circle(cairo_t* cr, double x, double y, double r);
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
void line(cairo_t* cr, double x0, double y0, double x1, double y1);
void arrowHead(cairo_t* cr, double tipX, double tipY, double dirX, double dirY, double size);

void picture(cairo_t* cr);       // a framed landscape
void plusBadge(cairo_t* cr, double x, double y, double r);
void camera(cairo_t* cr);
void stopwatch(cairo_t* cr);
void gear(cairo_t* cr);
void pause(cairo_t* cr);
void play(cairo_t* cr);
void colourWheel(cairo_t* cr);   // the one glyph in colour
void paintDrop(cairo_t* cr);
void gradientSwatch(cairo_t* cr);
void wand(cairo_t* cr);
void hair(cairo_t* cr);
void moustache(cairo_t* cr);
void mouth(cairo_t* cr);
void glasses(cairo_t* cr);
void hat(cairo_t* cr);
void starAndHeart(cairo_t* cr);
void fader(cairo_t* cr);
void magnifier(cairo_t* cr);
void rabbit(cairo_t* cr);
void sun(cairo_t* cr);
void contrast(cairo_t* cr);
void exposure(cairo_t* cr);
void saturation(cairo_t* cr);
void rotateArrow(cairo_t* cr);
void flipHorizontal(cairo_t* cr);
void flipVertical(cairo_t* cr);
void rotate90(cairo_t* cr);
void thermometer(cairo_t* cr);
void hue(cairo_t* cr);
void highlight(cairo_t* cr);
void shadow(cairo_t* cr);
void bolt(cairo_t* cr);
void boltOff(cairo_t* cr);
void boltAuto(cairo_t* cr);
void torch(cairo_t* cr);
void star(cairo_t* cr, double cx, double cy, double outer, double inner, int points);
void heart(cairo_t* cr, double cx, double cy, double size);

} // namespace glyph
