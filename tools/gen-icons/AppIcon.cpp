#include "AppIcon.h"

#include <cmath>
#include <numbers>

#include "Canvas.h"
#include "Glyphs.h"

namespace app_icon {

namespace {

constexpr double pi = std::numbers::pi;

// The tile leaves a margin, as icon themes expect, so that icons of one row look the same size.
void tile(cairo_t* cr, double size)
{
    const double inset = size * 0.06, side = size - 2 * inset;
    glyph::roundedRect(cr, inset, inset, side, side, side * 0.22);
    cairo_pattern_t* sky = cairo_pattern_create_linear(inset, inset, inset + side, inset + side);
    cairo_pattern_add_color_stop_rgb(sky, 0.0, 0.10, 0.42, 0.50);
    cairo_pattern_add_color_stop_rgb(sky, 1.0, 0.07, 0.12, 0.28);
    cairo_set_source(cr, sky);
    cairo_fill(cr);
    cairo_pattern_destroy(sky);
}

// Six wedges in the colours of the looks, turning like an aperture; small icons keep three, which
// still read as colour at a few pixels.
void colouredLens(cairo_t* cr, double c, double radius, bool detailed)
{
    static const double colours[6][3] = {{0.96, 0.26, 0.30}, {0.99, 0.66, 0.18}, {0.98, 0.90, 0.30},
                                         {0.30, 0.80, 0.45}, {0.22, 0.60, 0.95}, {0.58, 0.36, 0.90}};
    const int wedges = detailed ? 6 : 3;
    for (int i = 0; i < wedges; ++i) {
        const double from = -pi / 2 + 2 * pi * i / wedges, to = from + 2 * pi / wedges;
        const double* colour = colours[detailed ? i : i * 2];
        cairo_move_to(cr, c, c);
        cairo_arc(cr, c, c, radius, from, to);
        cairo_close_path(cr);
        cairo_set_source_rgb(cr, colour[0], colour[1], colour[2]);
        cairo_fill(cr);
    }
    // The dark pupil makes it a lens rather than a colour wheel.
    cairo_set_source_rgb(cr, 0.08, 0.07, 0.14);
    glyph::circle(cr, c, c, radius * (detailed ? 0.42 : 0.38));
    cairo_fill(cr);
    if (detailed) {
        cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
        glyph::circle(cr, c - radius * 0.16, c - radius * 0.16, radius * 0.12);
        cairo_fill(cr);
    }
}

} // namespace

art::Raster draw(int size)
{
    art::Canvas canvas(size, size);
    cairo_t* cr = canvas.cr();
    const double s = size;
    const bool detailed = size >= 32;
    tile(cr, s);

    const double c = s / 2, ring = s * 0.31;
    cairo_set_source_rgb(cr, 1, 1, 1);
    glyph::circle(cr, c, c, ring);
    cairo_fill(cr);
    colouredLens(cr, c, ring * 0.80, detailed);

    if (size >= 48) {
        // The flash of a camera, in the tile's upper right corner.
        cairo_set_source_rgba(cr, 1, 1, 1, 0.92);
        glyph::circle(cr, s * 0.765, s * 0.235, s * 0.055);
        cairo_fill(cr);
    }
    return canvas.raster();
}

} // namespace app_icon
