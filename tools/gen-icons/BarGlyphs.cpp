/*
 * Draws toolbar symbols as cairo paths on a grid of about 24 units centred on (12, 12). No
 * function here sets a colour or the overall scale: both come from the context the caller passes
 * in, as does the line width unless a function sets its own. Small helpers build the shapes that
 * recur, and some symbols reuse another one at a smaller scale.
 */
#include "BarGlyphs.h"

#include <cmath>
#include <numbers>

#include "Glyphs.h"

namespace glyph {

namespace {

constexpr double pi = std::numbers::pi;

// Strokes two joined segments at once, with the corner at the middle point and the line width
// current at the call.
void chevron(cairo_t* cr, double x0, double y0, double x1, double y1, double x2, double y2)
{
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    cairo_line_to(cr, x2, y2);
    cairo_stroke(cr);
}

// Only leaves a closed path, 18 wide and 9 high around (12, y), so that the caller can stroke or
// fill it.
void sheet(cairo_t* cr, double y)
{
    cairo_move_to(cr, 12, y - 4.5);
    cairo_line_to(cr, 21, y);
    cairo_line_to(cr, 12, y + 4.5);
    cairo_line_to(cr, 3, y);
    cairo_close_path(cr);
}

// Dashes standing for a blurred band: short strokes with gaps.
void blurredRows(cairo_t* cr, double top, double bottom)
{
    // Saved so that the thin line width doesn't carry over to the solid line tiltShift draws
    // between its two bands.
    cairo_save(cr);
    cairo_set_line_width(cr, 1.2);
    // Rows lie 2.2 apart up to and including bottom: 3 to 8 gives rows at 3, 5.2 and 7.4, each
    // with four dashes 2 units long.
    for (double y = top; y <= bottom; y += 2.2)
        for (double x = 4; x < 20; x += 4) line(cr, x + (int(y) % 2), y, x + 2 + (int(y) % 2), y);
    cairo_restore(cr);
}

} // namespace

void layers(cairo_t* cr)
{
    // Drawn from the lowest sheet up, so the filled top one covers the outline behind it. The
    // centres are 4.5 apart, half a sheet's height, which makes them overlap.
    sheet(cr, 17);
    cairo_stroke(cr);
    sheet(cr, 12.5);
    cairo_stroke(cr);
    sheet(cr, 8);
    cairo_fill(cr);
}

void frames(cairo_t* cr)
{
    roundedRect(cr, 2.5, 3.5, 19, 17, 1.5);
    cairo_stroke(cr);
    cairo_rectangle(cr, 7, 8, 10, 8);
    cairo_fill(cr);
}

void sliders(cairo_t* cr)
{
    // The knob's x on each of the three rails, which lie at y = 6, 12 and 18.
    const double knobs[] = {8, 15, 11};
    for (int i = 0; i < 3; ++i) {
        const double y = 6 + 6 * i;
        line(cr, 3, y, 21, y);
        circle(cr, knobs[i], y, 2.3);
        cairo_fill(cr);
    }
}

void crop(cairo_t* cr)
{
    // The two angles cross at (6, 6) and (18, 18) and enclose the square between those points.
    chevron(cr, 6, 2.5, 6, 18, 21.5, 18);
    chevron(cr, 2.5, 6, 18, 6, 18, 21.5);
}

void smiley(cairo_t* cr)
{
    circle(cr, 12, 12, 9);
    cairo_stroke(cr);
    circle(cr, 9, 9.5, 1.3);
    cairo_fill(cr);
    circle(cr, 15, 9.5, 1.3);
    cairo_fill(cr);
    // cairo_arc draws a line from the current point if there is one; a new sub-path makes the arc
    // start on its own. The angles cover the lower part of the circle, since y grows downwards.
    cairo_new_sub_path(cr);
    cairo_arc(cr, 12, 12.5, 5, 0.15 * pi, 0.85 * pi);
    cairo_stroke(cr);
}

void microphone(cairo_t* cr)
{
    roundedRect(cr, 9, 2.5, 6, 11, 3);
    cairo_fill(cr);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 12, 10, 6.5, 0, pi);
    cairo_stroke(cr);
    line(cr, 12, 16.5, 12, 20.5);
    line(cr, 8, 20.5, 16, 20.5);
}

void backdrop(cairo_t* cr)
{
    roundedRect(cr, 2.5, 3, 19, 18, 1.5);
    cairo_stroke(cr);
    circle(cr, 12, 9.5, 3);
    cairo_fill(cr);
    cairo_new_sub_path(cr);
    // The upper half of a circle from x = 6 to 18, closed along the frame's lower edge.
    cairo_arc(cr, 12, 21, 6, pi, 2 * pi);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void vignette(cairo_t* cr)
{
    cairo_rectangle(cr, 2.5, 4, 19, 16);
    // The scale turns the circle into an ellipse 13.75 by 11. It is undone before the fill, but
    // the path keeps the points it already has.
    cairo_save(cr);
    cairo_translate(cr, 12, 12);
    cairo_scale(cr, 1.25, 1);
    circle(cr, 0, 0, 5.5);
    cairo_restore(cr);
    // Even-odd filling leaves the ellipse inside the rectangle clear. The winding rule, cairo's
    // default, is put back afterwards for later fills.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_fill(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

void favourite(cairo_t* cr)
{
    star(cr, 12, 12.5, 10, 4.3, 5);
    cairo_stroke(cr);
}

void cameraSwap(cairo_t* cr)
{
    roundedRect(cr, 2.5, 6, 19, 14, 2.5);
    cairo_stroke(cr);
    line(cr, 9, 6, 10, 3.5);
    line(cr, 10, 3.5, 14, 3.5);
    line(cr, 14, 3.5, 15, 6);
    // Two arcs around (12, 13) leave gaps at the left and right. Each arrow head sits where its
    // arc ends: the upper one at 12 + 4 * cos(0.1 pi), about 15.8.
    cairo_new_sub_path(cr);
    cairo_arc(cr, 12, 13, 4, -0.9 * pi, -0.1 * pi);
    cairo_stroke(cr);
    arrowHead(cr, 15.8, 11.8, 0.3, 1, 1.6);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 12, 13, 4, 0.1 * pi, 0.9 * pi);
    cairo_stroke(cr);
    arrowHead(cr, 8.2, 14.2, -0.3, -1, 1.6);
}

void aspect(cairo_t* cr)
{
    roundedRect(cr, 2.5, 5, 19, 14, 1.5);
    cairo_stroke(cr);
    line(cr, 6, 8.5, 10, 11);
    // The direction (-1.6, -1) is that of the line itself, from (10, 11) to (6, 8.5), so the head
    // points outwards along it.
    arrowHead(cr, 6, 8.5, -1.6, -1, 2.2);
    line(cr, 18, 15.5, 14, 13);
    arrowHead(cr, 18, 15.5, 1.6, 1, 2.2);
}

void library(cairo_t* cr)
{
    // Only the top and right edges of the rear picture are drawn, as the front one hides the rest.
    line(cr, 6, 3.5, 20.5, 3.5);
    line(cr, 20.5, 3.5, 20.5, 15);
    cairo_save(cr);
    // Maps a point x to 0.85 * x - 1.5, moving the picture left and down to clear the two edges;
    // the restore ends that for later drawing.
    cairo_translate(cr, -1.5, 3);
    cairo_scale(cr, 0.85, 0.85);
    picture(cr);
    cairo_restore(cr);
}

void movieCamera(cairo_t* cr)
{
    roundedRect(cr, 2.5, 7, 13, 11, 2);
    cairo_stroke(cr);
    cairo_move_to(cr, 15.5, 11);
    cairo_line_to(cr, 21.5, 7.5);
    cairo_line_to(cr, 21.5, 17.5);
    cairo_line_to(cr, 15.5, 14);
    cairo_close_path(cr);
    cairo_fill(cr);
    circle(cr, 6, 4.5, 2);
    cairo_stroke(cr);
    circle(cr, 11.5, 4.5, 2);
    cairo_stroke(cr);
}

void tiltShift(cairo_t* cr)
{
    blurredRows(cr, 3, 8);
    line(cr, 3, 12, 21, 12);
    blurredRows(cr, 16, 21);
}

void noBlur(cairo_t* cr)
{
    circle(cr, 12, 12, 8.5);
    cairo_stroke(cr);
    line(cr, 6, 18, 18, 6);
}

void bandBlur(cairo_t* cr)
{
    roundedRect(cr, 2.5, 3, 19, 18, 1.5);
    cairo_stroke(cr);
    cairo_rectangle(cr, 2.5, 9.5, 19, 5);
    cairo_fill(cr);
}

void circleBlur(cairo_t* cr)
{
    roundedRect(cr, 2.5, 3, 19, 18, 1.5);
    cairo_stroke(cr);
    circle(cr, 12, 12, 4.5);
    cairo_fill(cr);
}

void back(cairo_t* cr)
{
    // Four tiles at x = 10 and 16 and y = 5 and 13 leave the left side free for the arrow.
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 2; ++column) {
            roundedRect(cr, 10 + column * 6, 5 + row * 8, 4.5, 6, 1);
            cairo_fill(cr);
        }
    chevron(cr, 7, 6, 2.5, 12, 7, 18);
}

void expand(cairo_t* cr) { chevron(cr, 4, 15.5, 12, 7.5, 20, 15.5); }

void checkmark(cairo_t* cr)
{
    // This width stays set in the context after the return, as there is no save around it.
    cairo_set_line_width(cr, 2.6);
    chevron(cr, 4, 12.5, 9.5, 18, 20, 6);
}

void chevronRight(cairo_t* cr)
{
    cairo_set_line_width(cr, 2.4);
    chevron(cr, 9, 4.5, 16.5, 12, 9, 19.5);
}

void gallery(cairo_t* cr)
{
    roundedRect(cr, 1.5, 1.5, 21, 21, 3);
    cairo_stroke(cr);
    cairo_save(cr);
    // 24 * 0.8 is 19.2, and 2.4 on either side makes 24 again, so the smaller picture stays
    // centred in the frame.
    cairo_translate(cr, 2.4, 2.4);
    cairo_scale(cr, 0.8, 0.8);
    picture(cr);
    cairo_restore(cr);
}

} // namespace glyph
