/*
 * Paints shapes in the common cartoon look with cairo. The painting functions that take a path
 * clear the current one, run the callback once, and then fill or stroke the result. The shape
 * helpers at the end only append closed outlines and paint nothing, so one callback can combine
 * several into a single fill. Source colour and line settings stay changed on the context after
 * painting, while temporary transforms are undone.
 */
#include "Style.h"

#include <algorithm>
#include <cmath>

namespace style {

// Clamping lets a factor above 1 brighten a colour without leaving the 0 to 1 range.
Colour Colour::scaled(double k) const
{
    return {std::clamp(r * k, 0.0, 1.0), std::clamp(g * k, 0.0, 1.0), std::clamp(b * k, 0.0, 1.0)};
}

// t = 0 gives this colour and t = 1 the other. Nothing is clamped, so t should stay between them.
// A channel of 0.12 mixed 0.22 towards white gives 0.12 + 0.88 * 0.22 = 0.31.
Colour Colour::mixed(const Colour& o, double t) const { return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t}; }

namespace {

// Strokes the current path and uses it up, so it must come after the fill, which has to preserve
// the path for it.
void strokeOutline(cairo_t* cr, const Colour& colour, double scale)
{
    const Colour dark = colour.scaled(0.28);
    cairo_set_source_rgb(cr, dark.r, dark.g, dark.b);
    cairo_set_line_width(cr, outline * scale);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

} // namespace

void shaded(cairo_t* cr, const Path& path, const Colour& colour, double outlineScale)
{
    cairo_new_path(cr);
    path(cr);
    double x0, y0, x1, y1;
    // The gradient runs between the corners of the shape's own bounding box, so small and large
    // shapes get the same full range of light.
    cairo_path_extents(cr, &x0, &y0, &x1, &y1);
    cairo_pattern_t* light = cairo_pattern_create_linear(x0, y0, x1, y1);
    const Colour lit = colour.mixed({1, 1, 1}, 0.22), shade = colour.scaled(0.72);
    cairo_pattern_add_color_stop_rgb(light, 0.0, lit.r, lit.g, lit.b);
    cairo_pattern_add_color_stop_rgb(light, 0.5, colour.r, colour.g, colour.b);
    // The short step from 0.5 to 0.56 makes the two-tone edge: brightness drops from the full
    // colour to 0.86 of it, then eases to 0.72.
    cairo_pattern_add_color_stop_rgb(light, 0.56, shade.mixed(colour, 0.5).r, shade.mixed(colour, 0.5).g,
                                     shade.mixed(colour, 0.5).b);
    cairo_pattern_add_color_stop_rgb(light, 1.0, shade.r, shade.g, shade.b);
    cairo_set_source(cr, light);
    cairo_fill_preserve(cr);
    // The context holds its own reference to the pattern, so this only gives up ours.
    cairo_pattern_destroy(light);
    strokeOutline(cr, colour, outlineScale);
}

void flat(cairo_t* cr, const Path& path, const Colour& colour, double outlineScale)
{
    cairo_new_path(cr);
    path(cr);
    cairo_set_source_rgb(cr, colour.r, colour.g, colour.b);
    cairo_fill_preserve(cr);
    strokeOutline(cr, colour, outlineScale);
}

void highlight(cairo_t* cr, double x, double y, double rx, double ry, double strength)
{
    cairo_save(cr);
    cairo_translate(cr, x, y);
    // In the scaled space the ellipse is a unit circle, so a plain radial gradient fades to
    // nothing exactly at its rim.
    cairo_scale(cr, rx, ry);
    cairo_pattern_t* glow = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(glow, 0, 1, 1, 1, strength);
    cairo_pattern_add_color_stop_rgba(glow, 1, 1, 1, 1, 0);
    cairo_set_source(cr, glow);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
    cairo_restore(cr);
}

void detail(cairo_t* cr, const Path& path, const Colour& colour, double width)
{
    cairo_new_path(cr);
    path(cr);
    const Colour dark = colour.scaled(0.5);
    cairo_set_source_rgba(cr, dark.r, dark.g, dark.b, 0.8);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry)
{
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    // Without a new sub-path, cairo would join the previous point to the start of the arc with a
    // line.
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_close_path(cr);
    // Restoring brings back the old transform but keeps the path, so a later stroke has an even
    // width instead of one stretched by rx and ry.
    cairo_restore(cr);
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r)
{
    // A radius above half a side would make the corner arcs overlap. A 0.14 by 0.2 box allows at
    // most 0.07.
    r = std::min({r, w / 2, h / 2});
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void star(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rotation)
{
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        // Since y points down, -90 degrees puts the first tip at the top. Tips and notches
        // alternate, so five points give ten vertices 36 degrees apart.
        const double a = -M_PI / 2 + rotation + i * M_PI / points;
        const double r = i % 2 == 0 ? outer : inner;
        cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

void heart(cairo_t* cr, double cx, double cy, double s)
{
    cairo_new_sub_path(cr);
    // Starts at the lower tip; both halves meet again at the notch, 0.42 * s above the centre.
    cairo_move_to(cr, cx, cy + s * 0.95);
    cairo_curve_to(cr, cx - s * 1.35, cy + s * 0.05, cx - s * 0.95, cy - s * 1.1, cx, cy - s * 0.42);
    cairo_curve_to(cr, cx + s * 0.95, cy - s * 1.1, cx + s * 1.35, cy + s * 0.05, cx, cy + s * 0.95);
    cairo_close_path(cr);
}

} // namespace style
