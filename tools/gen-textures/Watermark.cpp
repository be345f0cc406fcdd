/*
 * Draws a ring with six slanted strokes and a word below it in white through cairo, then returns
 * the canvas's raster with a soft outline added. Positions and sizes are fractions of the width
 * and height given.
 */
#include "Watermark.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "Canvas.h"
#include "Effects.h"

art::Raster productMark(int width, int height)
{
    art::Canvas canvas(width, height);
    cairo_t* cr = canvas.cr();
    cairo_set_source_rgb(cr, 1, 1, 1);

    // The glyph: a ring of six aperture blades around a round opening.
    const double cx = width / 2.0, cy = height * 0.3, r = height * 0.2;
    cairo_set_line_width(cr, r * 0.16);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_stroke(cr);
    for (int i = 0; i < 6; ++i) {
        const double a = i * M_PI / 3;
        cairo_move_to(cr, cx + r * 0.42 * std::cos(a), cy + r * 0.42 * std::sin(a));
        cairo_line_to(cr, cx + r * std::cos(a + 0.9), cy + r * std::sin(a + 0.9));
    }
    cairo_set_line_width(cr, r * 0.11);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);

    // The word, fitted to 80% of the width under the glyph.
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 100);
    cairo_text_extents_t e;
    cairo_text_extents(cr, "Vantor", &e);
    // Text measured at size 100 gives the factor: at 450 x 243 the word may fill 360 by about
    // 82.6, and the tighter limit wins.
    const double scale = std::min(width * 0.8 / e.width, height * 0.34 / e.height);
    cairo_set_font_size(cr, 100 * scale);
    cairo_text_extents(cr, "Vantor", &e);
    // Taking off the bearings centres the ink itself and puts its bottom edge at 90% of the
    // height.
    cairo_move_to(cr, cx - e.width / 2 - e.x_bearing, height * 0.9 - (e.height + e.y_bearing));
    cairo_show_text(cr, "Vantor");
    return art::withSoftOutline(canvas.raster(), 10, 0.6, 2.5);
}
