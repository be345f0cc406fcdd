/*
 * Builds small pictures out of cairo paths on the context handed in, using whatever source colour
 * and pen are set there. begin() has to run first, because the outlined glyphs mostly stroke
 * without choosing a width of their own. circle, roundedRect, paintDrop, star and heart only add a
 * path and leave the caller to stroke or fill it, while line and arrowHead stroke at once. Details
 * inside filled shapes are cut with the CLEAR operator, which erases to transparency, so the
 * target needs an alpha channel and the cut has to follow the shape it goes through.
 */
#include "Glyphs.h"

#include <cmath>
#include <numbers>

namespace glyph {

namespace {
constexpr double pi = std::numbers::pi;
} // namespace

void begin(cairo_t* cr)
{
    cairo_set_line_width(cr, stroke);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
}

void circle(cairo_t* cr, double x, double y, double r)
{
    // Drops the current point. Without this, cairo_arc would join the previous shape to the circle
    // with a straight line, and several circles could not share one path.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * pi);
    cairo_close_path(cr);
}

// Adds the outline without drawing it. Keep r at no more than half the shorter side, or the corner
// arcs run into each other.
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r)
{
    cairo_new_sub_path(cr);
    // Only the corners are given; cairo_arc draws the straight sides itself by joining each arc to
    // the end of the one before. As y points down, -pi / 2 is the top and angles grow clockwise on
    // screen, so the order is top right, bottom right, bottom left, top left.
    cairo_arc(cr, x + w - r, y + r, r, -pi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, pi / 2);
    cairo_arc(cr, x + r, y + h - r, r, pi / 2, pi);
    cairo_arc(cr, x + r, y + r, r, pi, 3 * pi / 2);
    cairo_close_path(cr);
}

// Strokes immediately, and cairo_stroke takes the whole pending path with it, so finish any shape
// under construction before calling this.
void line(cairo_t* cr, double x0, double y0, double x1, double y1)
{
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    cairo_stroke(cr);
}

// Strokes an open V whose point is at the tip. The direction may have any length except zero,
// which would divide by zero below. With tip (12, 2.5), direction (0, -1) and size 4 the arms
// start at (15.2, 6.5) and (8.8, 6.5).
void arrowHead(cairo_t* cr, double tipX, double tipY, double dirX, double dirY, double size)
{
    const double len = std::hypot(dirX, dirY);
    dirX /= len;
    dirY /= len;
    // The direction turned a quarter, used to spread the two arms evenly to either side of the
    // shaft.
    const double nx = -dirY, ny = dirX;
    cairo_move_to(cr, tipX - dirX * size + nx * size * 0.8, tipY - dirY * size + ny * size * 0.8);
    cairo_line_to(cr, tipX, tipY);
    cairo_line_to(cr, tipX - dirX * size - nx * size * 0.8, tipY - dirY * size - ny * size * 0.8);
    cairo_stroke(cr);
}

void picture(cairo_t* cr)
{
    roundedRect(cr, 3, 5, 18, 14, 2);
    cairo_stroke(cr);
    // The ridge's base at 17 stays clear of the frame: the frame's lower line is centred on 19 and
    // its inner edge is at 18.1.
    cairo_move_to(cr, 4.5, 17);
    cairo_line_to(cr, 9.5, 11);
    cairo_line_to(cr, 13, 14.5);
    cairo_line_to(cr, 15.5, 12);
    cairo_line_to(cr, 19.5, 17);
    cairo_close_path(cr);
    cairo_fill(cr);
    circle(cr, 16, 9, 1.6);
    cairo_fill(cr);
}

// Call this after drawing what the badge sits on, since it erases a ring there to set itself
// apart. With r = 4.6 the erased circle has radius 5.8, and the arms of the plus run 2.53 each way
// from the middle.
void plusBadge(cairo_t* cr, double x, double y, double r)
{
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    circle(cr, x, y, r + 1.2);
    cairo_fill(cr);
    // Puts the normal operator back, otherwise the disc would erase as well instead of painting.
    cairo_restore(cr);
    circle(cr, x, y, r);
    cairo_fill(cr);
    // The plus is cut out of the disc, so whatever lies behind the finished icon shows through it.
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_set_line_width(cr, stroke * 0.9);
    line(cr, x - r * 0.55, y, x + r * 0.55, y);
    line(cr, x, y - r * 0.55, x, y + r * 0.55);
    cairo_restore(cr);
}

void camera(cairo_t* cr)
{
    // The hump is left open at the bottom, since its feet stand on the body's top edge at y = 7.
    cairo_move_to(cr, 8, 7);
    cairo_line_to(cr, 9.5, 4.5);
    cairo_line_to(cr, 14.5, 4.5);
    cairo_line_to(cr, 16, 7);
    cairo_stroke(cr);
    roundedRect(cr, 2.5, 7, 19, 13, 2.5);
    cairo_stroke(cr);
    circle(cr, 12, 13.5, 4);
    cairo_stroke(cr);
    circle(cr, 18.3, 9.7, 0.9);
    cairo_fill(cr);
}

void stopwatch(cairo_t* cr)
{
    circle(cr, 12, 13.5, 8);
    cairo_stroke(cr);
    line(cr, 10, 2.8, 14, 2.8);
    // The stem ends at 5.5, exactly the top of the dial (13.5 - 8).
    line(cr, 12, 2.8, 12, 5.5);
    line(cr, 18.2, 6.2, 19.6, 4.8);
    line(cr, 12, 13.5, 12, 8.5);
    line(cr, 12, 13.5, 15.2, 15.5);
}

void gear(cairo_t* cr)
{
    const int teeth = 8;
    cairo_new_path(cr);
    for (int i = 0; i < teeth * 4; ++i) {
        const double a = (i - 0.5) * 2 * pi / (teeth * 4);
        const double r = (i % 4 == 1 || i % 4 == 2) ? 10.2 : 7.6;
        if (i == 0) cairo_move_to(cr, 12 + r * std::cos(a), 12 + r * std::sin(a));
        else cairo_line_to(cr, 12 + r * std::cos(a), 12 + r * std::sin(a));
    }
    cairo_close_path(cr);
    // The outline and the hub circle run the same way round, so the winding rule would fill the
    // hub; even-odd leaves it as a hole.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    circle(cr, 12, 12, 3.4);
    cairo_fill(cr);
    // There is no save and restore here, so cairo's default rule is put back by hand for the
    // glyphs drawn later.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

void pause(cairo_t* cr)
{
    roundedRect(cr, 6.5, 4.5, 4, 15, 1);
    roundedRect(cr, 13.5, 4.5, 4, 15, 1);
    cairo_fill(cr);
}

void play(cairo_t* cr)
{
    cairo_move_to(cr, 7.5, 4.5);
    cairo_line_to(cr, 19.5, 12);
    cairo_line_to(cr, 7.5, 19.5);
    cairo_close_path(cr);
    // Stroking the filled triangle rounds its corners through the round joins and grows it by half
    // a stroke, 0.9 units, on each side.
    cairo_fill_preserve(cr);
    cairo_stroke(cr);
}

// Paints 72 wedges of 5 degrees, then a white glow and a white rim. It ignores the caller's colour
// and leaves the source white and the line width at 1.2, so save the context first if more is to
// be drawn.
void colourWheel(cairo_t* cr)
{
    const int steps = 72;
    for (int i = 0; i < steps; ++i) {
        // Each wedge runs a twentieth past its end, 5.25 degrees in all, so that antialiased edges
        // leave no pale seams. The -pi / 2 puts red at the top.
        const double a0 = i * 2 * pi / steps - pi / 2, a1 = (i + 1.05) * 2 * pi / steps - pi / 2;
        // h counts sixths of the circle and x is the channel that rises in even sixths and falls
        // in odd ones. For i = 6, h = 0.5 and x = 0.5, giving orange (1, 0.5, 0); for i = 18, h =
        // 1.5 and x = 0.5, giving yellow-green (0.5, 1, 0).
        const double h = i * 6.0 / steps;
        const double x = 1 - std::fabs(std::fmod(h, 2.0) - 1);
        double r = 0, g = 0, b = 0;
        switch (static_cast<int>(h)) {
        case 0: r = 1, g = x; break;
        case 1: r = x, g = 1; break;
        case 2: g = 1, b = x; break;
        case 3: g = x, b = 1; break;
        case 4: r = x, b = 1; break;
        default: r = 1, b = x; break;
        }
        cairo_set_source_rgb(cr, r, g, b);
        cairo_move_to(cr, 12, 12);
        cairo_arc(cr, 12, 12, 10, a0, a1);
        cairo_close_path(cr);
        cairo_fill(cr);
    }
    // Solid white in the middle fading to nothing at the rim, so colours are pale inside and full
    // at the edge.
    cairo_pattern_t* centre = cairo_pattern_create_radial(12, 12, 0, 12, 12, 10);
    cairo_pattern_add_color_stop_rgba(centre, 0, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(centre, 1, 1, 1, 1, 0);
    cairo_set_source(cr, centre);
    circle(cr, 12, 12, 10);
    cairo_fill(cr);
    // The context holds its own reference to the current source, so ours can go now.
    cairo_pattern_destroy(centre);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_set_line_width(cr, 1.2);
    circle(cr, 12, 12, 10);
    cairo_stroke(cr);
}

// Adds only the outline, symmetrical about x = 12; saturation strokes it and then clips to it.
void paintDrop(cairo_t* cr)
{
    cairo_move_to(cr, 12, 3);
    cairo_curve_to(cr, 15, 8, 18.5, 11, 18.5, 14.5);
    cairo_curve_to(cr, 18.5, 18.5, 15.5, 21, 12, 21);
    cairo_curve_to(cr, 8.5, 21, 5.5, 18.5, 5.5, 14.5);
    cairo_curve_to(cr, 5.5, 11, 9, 8, 12, 3);
    cairo_close_path(cr);
}

// Fades the caller's own colour, so the source must be a plain colour: for another kind of pattern
// cairo_pattern_get_rgba leaves r, g, b and a unset.
void gradientSwatch(cairo_t* cr)
{
    cairo_pattern_t* source = cairo_get_source(cr);
    // Setting the ramp as source makes the context drop its reference to the old one. This extra
    // reference keeps that alive until it is set again, and the last destroy balances it.
    cairo_pattern_reference(source);
    double r, g, b, a;
    cairo_pattern_get_rgba(source, &r, &g, &b, &a);
    roundedRect(cr, 3.5, 3.5, 17, 17, 2.5);
    cairo_stroke_preserve(cr);
    // Runs from the lower left corner at full colour to the upper right at a twentieth of the
    // opacity.
    cairo_pattern_t* ramp = cairo_pattern_create_linear(3.5, 20.5, 20.5, 3.5);
    cairo_pattern_add_color_stop_rgba(ramp, 0.1, r, g, b, a);
    cairo_pattern_add_color_stop_rgba(ramp, 0.9, r, g, b, 0.05 * a);
    cairo_set_source(cr, ramp);
    cairo_fill(cr);
    cairo_pattern_destroy(ramp);
    cairo_set_source(cr, source);
    cairo_pattern_destroy(source);
}

// Adds the outline only. It has twice as many corners as points, alternating between the outer and
// inner radius and starting straight up: 5 points give 10 corners, 36 degrees apart.
void star(cairo_t* cr, double cx, double cy, double outer, double inner, int points)
{
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        const double a = -pi / 2 + i * pi / points;
        const double r = i % 2 == 0 ? outer : inner;
        // After cairo_new_sub_path there is no current point, so the first cairo_line_to acts as a
        // move and draws no stray edge.
        cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

void heart(cairo_t* cr, double cx, double cy, double s)
{
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy + s * 0.9);
    cairo_curve_to(cr, cx - s * 1.3, cy + s * 0.05, cx - s * 0.9, cy - s * 1.05, cx, cy - s * 0.45);
    cairo_curve_to(cr, cx + s * 0.9, cy - s * 1.05, cx + s * 1.3, cy + s * 0.05, cx, cy + s * 0.9);
    cairo_close_path(cr);
}

void wand(cairo_t* cr)
{
    cairo_save(cr);
    cairo_set_line_width(cr, stroke * 1.4);
    line(cr, 4, 20, 14.5, 9.5);
    cairo_restore(cr);
    star(cr, 17, 7, 4.2, 1.8, 4);
    cairo_fill(cr);
    star(cr, 8, 5, 2, 0.8, 4);
    cairo_fill(cr);
    star(cr, 20, 15, 1.8, 0.7, 4);
    cairo_fill(cr);
}

void hair(cairo_t* cr)
{
    // A head of hair around an open face.
    cairo_move_to(cr, 4, 21);
    cairo_curve_to(cr, 1.5, 12, 4, 3, 12, 3);
    cairo_curve_to(cr, 20, 3, 22.5, 12, 20, 21);
    cairo_line_to(cr, 16.5, 21);
    // The outline turns back here along the hairline, from right to left, so the face is simply
    // left outside the shape and nothing has to be erased.
    cairo_curve_to(cr, 17.5, 16, 17.5, 12, 16, 9.5);
    cairo_curve_to(cr, 13, 11.5, 10, 10, 8.5, 8.5);
    cairo_curve_to(cr, 6.5, 12, 6.5, 16, 7.5, 21);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void moustache(cairo_t* cr)
{
    cairo_move_to(cr, 12, 10.5);
    cairo_curve_to(cr, 14, 8, 17.5, 8.5, 19, 11);
    cairo_curve_to(cr, 20, 12.5, 21.5, 13, 23, 12);
    cairo_curve_to(cr, 22, 16, 17, 16.5, 12, 13.5);
    cairo_curve_to(cr, 7, 16.5, 2, 16, 1, 12);
    cairo_curve_to(cr, 2.5, 13, 4, 12.5, 5, 11);
    cairo_curve_to(cr, 6.5, 8.5, 10, 8, 12, 10.5);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void mouth(cairo_t* cr)
{
    cairo_move_to(cr, 2.5, 11);
    cairo_curve_to(cr, 6, 7, 9, 7, 12, 9);
    cairo_curve_to(cr, 15, 7, 18, 7, 21.5, 11);
    cairo_curve_to(cr, 18, 18, 6, 18, 2.5, 11);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_save(cr);
    // Erases a thin curve between the filled lips; the restore brings back both the operator and
    // the pen.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_set_line_width(cr, 1.3);
    cairo_move_to(cr, 4.5, 11.3);
    cairo_curve_to(cr, 9, 13, 15, 13, 19.5, 11.3);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void glasses(cairo_t* cr)
{
    roundedRect(cr, 1.8, 8, 8.7, 7.5, 3);
    roundedRect(cr, 13.5, 8, 8.7, 7.5, 3);
    cairo_stroke(cr);
    // The bridge spans the gap between the lenses, whose facing edges are at 10.5 and 13.5.
    cairo_move_to(cr, 10.5, 10.5);
    cairo_curve_to(cr, 11.3, 9.3, 12.7, 9.3, 13.5, 10.5);
    cairo_stroke(cr);
}

void hat(cairo_t* cr)
{
    roundedRect(cr, 7, 3.5, 10, 13, 1.2);
    cairo_fill(cr);
    roundedRect(cr, 2.5, 16, 19, 3.2, 1.6);
    cairo_fill(cr);
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    // A band cut right across the crown, which overlaps the brim by half a unit so that no gap
    // shows between them.
    cairo_rectangle(cr, 7, 12, 10, 1.6);
    cairo_fill(cr);
    cairo_restore(cr);
}

void starAndHeart(cairo_t* cr)
{
    star(cr, 8.5, 9, 6.5, 2.7, 5);
    cairo_fill(cr);
    heart(cr, 16.5, 16, 5.2);
    cairo_fill(cr);
}

void fader(cairo_t* cr)
{
    line(cr, 3, 12, 21, 12);
    circle(cr, 9, 12, 3.4);
    cairo_fill(cr);
    line(cr, 3, 6, 21, 6);
    line(cr, 3, 18, 21, 18);
    circle(cr, 16, 6, 2.2);
    cairo_fill(cr);
    circle(cr, 6, 18, 2.2);
    cairo_fill(cr);
}

void magnifier(cairo_t* cr)
{
    circle(cr, 10, 10, 6.5);
    cairo_stroke(cr);
    cairo_save(cr);
    cairo_set_line_width(cr, stroke * 1.6);
    // The handle starts 7.07 units from the lens centre, within the ring's outer edge at 7.4, so
    // the two join.
    line(cr, 15, 15, 20.5, 20.5);
    cairo_restore(cr);
    line(cr, 7, 10, 13, 10);
    line(cr, 10, 7, 10, 13);
}

void rabbit(cairo_t* cr)
{
    // An ear is a unit circle stretched to 1.6 by 5 and tilted outwards by about 10 degrees. Cairo
    // transforms points as they are added, so both ears keep their shape after the restores and
    // one fill paints them together.
    cairo_save(cr);
    cairo_translate(cr, 8.7, 7);
    cairo_rotate(cr, -0.18);
    cairo_scale(cr, 1.6, 5);
    circle(cr, 0, 0, 1);
    cairo_restore(cr);
    cairo_save(cr);
    cairo_translate(cr, 15.3, 7);
    cairo_rotate(cr, 0.18);
    cairo_scale(cr, 1.6, 5);
    circle(cr, 0, 0, 1);
    cairo_restore(cr);
    cairo_fill(cr);
    cairo_save(cr);
    cairo_translate(cr, 12, 15.5);
    cairo_scale(cr, 6.5, 5.8);
    circle(cr, 0, 0, 1);
    cairo_restore(cr);
    cairo_fill(cr);
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    circle(cr, 9.5, 14.5, 0.9);
    circle(cr, 14.5, 14.5, 0.9);
    cairo_fill(cr);
    cairo_restore(cr);
}

void sun(cairo_t* cr)
{
    circle(cr, 12, 12, 4.3);
    cairo_fill(cr);
    for (int i = 0; i < 8; ++i) {
        const double a = i * pi / 4;
        // Rays start at 7, which leaves 1.8 units between their round ends and the disc's edge at
        // 4.3.
        line(cr, 12 + 7 * std::cos(a), 12 + 7 * std::sin(a), 12 + 9.8 * std::cos(a), 12 + 9.8 * std::sin(a));
    }
}

void contrast(cairo_t* cr)
{
    circle(cr, 12, 12, 8.5);
    cairo_stroke(cr);
    cairo_move_to(cr, 12, 3.5);
    // Runs clockwise from the top to the bottom, so the right half is the filled one.
    cairo_arc(cr, 12, 12, 8.5, -pi / 2, pi / 2);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void exposure(cairo_t* cr)
{
    roundedRect(cr, 3.5, 3.5, 17, 17, 2.5);
    cairo_stroke(cr);
    cairo_move_to(cr, 20.5, 3.5);
    cairo_line_to(cr, 3.5, 20.5);
    cairo_stroke(cr);
    line(cr, 6, 8.5, 11, 8.5);
    line(cr, 8.5, 6, 8.5, 11);
    line(cr, 13, 16, 18, 16);
}

void saturation(cairo_t* cr)
{
    paintDrop(cr);
    // Keeps the path, because the clip below needs the same drop.
    cairo_stroke_preserve(cr);
    cairo_save(cr);
    // Limits the rectangle to the drop, filling it from y = 13 down. A clip can only be widened
    // again by restoring, hence the save before it.
    cairo_clip(cr);
    cairo_rectangle(cr, 0, 13, 24, 11);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_new_path(cr);
}

void rotateArrow(cairo_t* cr)
{
    cairo_new_path(cr);
    // Sweeps 306 degrees, from -63 to 243, leaving a gap of 54 degrees centred on the top.
    cairo_arc(cr, 12, 12, 7.5, -pi * 0.35, pi * 1.35);
    cairo_stroke(cr);
    const double a = -pi * 0.35;
    // The head sits at the start of the arc and points backwards along it, into the gap: at -63
    // degrees the direction is (-0.89, -0.45), up and to the left.
    arrowHead(cr, 12 + 7.5 * std::cos(a), 12 + 7.5 * std::sin(a), -std::sin(a) * -1, std::cos(a) * -1, 3);
}

namespace {
// A filled triangle and its outlined mirror image either side of a dashed axis at x = 12.
void mirrorPair(cairo_t* cr)
{
    cairo_move_to(cr, 10, 5);
    cairo_line_to(cr, 10, 19);
    cairo_line_to(cr, 3, 19);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_move_to(cr, 14, 5);
    cairo_line_to(cr, 14, 19);
    cairo_line_to(cr, 21, 19);
    cairo_close_path(cr);
    cairo_stroke(cr);
    cairo_save(cr);
    cairo_set_line_width(cr, 1.0);
    // Round caps add 0.5 at each end, so dashes show as 2.5 long with gaps of 0.5. The dash
    // pattern lasts until the restore.
    const double dash[2] = {1.5, 1.5};
    cairo_set_dash(cr, dash, 2, 0);
    line(cr, 12, 2, 12, 22);
    cairo_restore(cr);
}
} // namespace

void flipHorizontal(cairo_t* cr) { mirrorPair(cr); }

void flipVertical(cairo_t* cr)
{
    cairo_save(cr);
    // Turns the pair a quarter about the grid's centre: the filled triangle moves from the left to
    // the top and the axis lies level.
    cairo_translate(cr, 12, 12);
    cairo_rotate(cr, pi / 2);
    cairo_translate(cr, -12, -12);
    mirrorPair(cr);
    cairo_restore(cr);
}

void rotate90(cairo_t* cr)
{
    roundedRect(cr, 3.5, 10, 10.5, 10.5, 1.5);
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_arc(cr, 9, 12, 10, -pi / 2, -0.2);
    cairo_stroke(cr);
    // (0.2, 1) is close to the arc's tangent where it ends, so the head follows the curve;
    // arrowHead evens out the length.
    arrowHead(cr, 9 + 10 * std::cos(-0.2), 12 + 10 * std::sin(-0.2), 0.2, 1, 2.6);
}

void thermometer(cairo_t* cr)
{
    cairo_new_path(cr);
    // Cairo raises the end angle to 2 pi when it is below the start, so this is the tube's domed
    // top.
    cairo_arc(cr, 12, 5.5, 2.6, pi, 0);
    cairo_line_to(cr, 14.6, 14.2);
    // The bulb's circle stays open for about 103 degrees at the top, where the tube enters.
    cairo_arc(cr, 12, 17.5, 4.2, -pi / 2 + 0.9, 3 * pi / 2 - 0.9);
    cairo_close_path(cr);
    cairo_stroke(cr);
    circle(cr, 12, 17.5, 2.2);
    cairo_fill(cr);
    cairo_rectangle(cr, 11.2, 8, 1.6, 9);
    cairo_fill(cr);
    line(cr, 17.5, 7, 20, 7);
    line(cr, 17.5, 10, 20, 10);
    line(cr, 17.5, 13, 20, 13);
}

void hue(cairo_t* cr)
{
    for (int i = 0; i < 6; ++i) {
        const double a = -pi / 2 + i * pi / 3;
        cairo_save(cr);
        // Alternates outlined and filled dots, 60 degrees apart, starting with a filled one at the
        // top.
        if (i % 2 == 1) {
            circle(cr, 12 + 6.3 * std::cos(a), 12 + 6.3 * std::sin(a), 2.6);
            cairo_stroke(cr);
        } else {
            circle(cr, 12 + 6.3 * std::cos(a), 12 + 6.3 * std::sin(a), 3.1);
            cairo_fill(cr);
        }
        cairo_restore(cr);
    }
}

void highlight(cairo_t* cr)
{
    cairo_new_path(cr);
    cairo_arc(cr, 12, 15, 6, pi, 2 * pi);
    cairo_close_path(cr);
    cairo_fill(cr);
    line(cr, 3, 18.5, 21, 18.5);
    for (int i = 0; i < 5; ++i) {
        // Five rays from 210 to 330 degrees in steps of 30; the offset of one leaves out the two
        // level ones.
        const double a = pi + pi * (i + 1) / 6;
        line(cr, 12 + 8.3 * std::cos(a), 15 + 8.3 * std::sin(a), 12 + 10.5 * std::cos(a), 15 + 10.5 * std::sin(a));
    }
}

void shadow(cairo_t* cr)
{
    circle(cr, 12, 12, 8.5);
    cairo_stroke(cr);
    cairo_new_path(cr);
    cairo_arc(cr, 12, 12, 8.5, 0, pi);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_save(cr);
    cairo_set_line_width(cr, 1.0);
    // Hatches the upper half. 72.25 is the radius squared, so the root is half the chord at y,
    // shortened by 1.5 at each end: at y = 6 it is 6.02, and the line runs from 7.48 to 16.52.
    for (double y = 6; y <= 10; y += 2) line(cr, 12 - std::sqrt(72.25 - (12 - y) * (12 - y)) + 1.5, y,
                                           12 + std::sqrt(72.25 - (12 - y) * (12 - y)) - 1.5, y);
    cairo_restore(cr);
}

void bolt(cairo_t* cr)
{
    cairo_move_to(cr, 14, 2.5);
    cairo_line_to(cr, 5.5, 13.5);
    cairo_line_to(cr, 11.2, 13.5);
    cairo_line_to(cr, 9.5, 21.5);
    cairo_line_to(cr, 18.5, 10);
    cairo_line_to(cr, 12.7, 10);
    cairo_close_path(cr);
    cairo_set_line_width(cr, 1.0);
    cairo_fill_preserve(cr);
    cairo_stroke(cr);
    // Brings back the set's pen after the thinner outline, whatever pen the caller had; boltOff
    // relies on this for its slash.
    begin(cr);
}

void boltOff(cairo_t* cr)
{
    bolt(cr);
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    // Erases a slash 3.96 wide before the 1.8 one is drawn, leaving a clear gap of 1.08 on both
    // sides of it.
    cairo_set_line_width(cr, stroke * 2.2);
    line(cr, 4, 3.5, 20, 20.5);
    cairo_restore(cr);
    line(cr, 4, 3.5, 20, 20.5);
}

void boltAuto(cairo_t* cr)
{
    cairo_save(cr);
    // Moves the bolt left so that its rightmost point falls at x = 16, making room for the letter
    // A.
    cairo_translate(cr, -2.5, 0);
    bolt(cr);
    cairo_restore(cr);
    cairo_save(cr);
    cairo_set_line_width(cr, 1.5);
    cairo_move_to(cr, 16, 21);
    cairo_line_to(cr, 18.7, 13.5);
    cairo_line_to(cr, 21.4, 21);
    cairo_stroke(cr);
    line(cr, 17, 18.4, 20.4, 18.4);
    cairo_restore(cr);
}

void torch(cairo_t* cr)
{
    cairo_move_to(cr, 6, 3.5);
    cairo_line_to(cr, 18, 3.5);
    cairo_line_to(cr, 18, 7);
    cairo_line_to(cr, 15, 11);
    cairo_line_to(cr, 15, 21);
    cairo_line_to(cr, 9, 21);
    cairo_line_to(cr, 9, 11);
    cairo_line_to(cr, 6, 7);
    cairo_close_path(cr);
    cairo_stroke(cr);
    line(cr, 6, 7, 18, 7);
    circle(cr, 12, 14, 1.3);
    cairo_fill(cr);
}

} // namespace glyph
