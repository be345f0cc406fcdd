#pragma once

#include <cairo.h>

#include <functional>

// The cartoon style every sticker shares: a dark outline about 1% of the picture's width, two-tone
// shading lit from the top left and one soft highlight. Drawings work in units where the
// picture is 1 wide (so y runs to height / width).
namespace style {

struct Colour {
    double r, g, b;
    Colour scaled(double k) const;
    Colour mixed(const Colour& other, double t) const;
};

inline constexpr double outline = 0.012;

using Path = std::function<void(cairo_t*)>;

// Fills the path with the colour, lighter at its top left and darker at its bottom right, then
// strokes the outline in a dark shade of the same colour.
void shaded(cairo_t* cr, const Path& path, const Colour& colour, double outlineScale = 1.0);
// A flat fill with the outline.
void flat(cairo_t* cr, const Path& path, const Colour& colour, double outlineScale = 1.0);
// A soft white highlight ellipse.
void highlight(cairo_t* cr, double x, double y, double rx, double ry, double strength = 0.45);
// Strokes thin detail lines (strands, seams) in a shade of the colour.
void detail(cairo_t* cr, const Path& path, const Colour& colour, double width = 0.006);

void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
void star(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rotation = 0);
void heart(cairo_t* cr, double cx, double cy, double size);

} // namespace style
