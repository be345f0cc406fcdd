// Hats and crowns, seen from the front; each sits with its band along the picture's lower edge.
#include <cmath>
#include <functional>

#include "Catalogue.h"
#include "Style.h"

namespace {

using style::Colour;

// Namespace-scope colours can be named inside the drawing lambdas without being captured. The
// palette local to hats() can't, so it is copied into each lambda that uses it.
const Colour black{0.13, 0.13, 0.15}, white{0.96, 0.96, 0.96}, goldC{0.95, 0.76, 0.2}, silverC{0.8, 0.82, 0.86};

// cy, rx and ry are used as given, so callers multiply the vertical ones by the aspect first. The
// centre stays at x = 0.5.
void brim(cairo_t* cr, double cy, double rx, double ry, const Colour& c)
{
    style::shaded(cr, [=](cairo_t* p) { style::ellipse(p, 0.5, cy, rx, ry); }, c);
}

// A crown of the given width from `top` down to `bottom`, slightly narrower at the top.
void crownBody(cairo_t* cr, double top, double bottom, double halfBottom, double halfTop, const Colour& c, double round = 0.06)
{
    // The two half widths are independent, so a crown can also flare upwards: the top hats pass
    // 0.28 below and 0.3 above. round is added to top unscaled, so it is in picture widths, unlike
    // top and bottom, which callers have already multiplied by the aspect.
    style::shaded(cr, [=](cairo_t* p) {
        cairo_move_to(p, 0.5 - halfBottom, bottom);
        cairo_line_to(p, 0.5 - halfTop, top + round);
        // The two curves meet at the middle of the top edge. With round = 0 the first two control
        // points coincide with the start or lie on the top edge, so the corners come out square,
        // as the chef hats ask for.
        cairo_curve_to(p, 0.5 - halfTop, top, 0.5 - halfTop + round, top, 0.5, top);
        cairo_curve_to(p, 0.5 + halfTop - round, top, 0.5 + halfTop, top, 0.5 + halfTop, top + round);
        cairo_line_to(p, 0.5 + halfBottom, bottom);
        cairo_close_path(p);
    }, c);
}

// y is the upper edge and the band grows downwards by h. It is a plain rectangle that does not
// follow a slanting crown, so callers choose halfWidth to suit the crown's width at that height.
void band(cairo_t* cr, double y, double h, double halfWidth, const Colour& c)
{
    style::shaded(cr, [=](cairo_t* p) { cairo_rectangle(p, 0.5 - halfWidth, y, 2 * halfWidth, h); }, c, 0.8);
}

// Ties a name and an aspect to a drawing. Both axes use the picture's width as the unit: x runs
// from 0 to 1 and y from 0 to aspect, which is why drawings write heights as a * fraction while
// equal radii still give true circles. The lambda must capture by value, because draw and aspect
// are gone once this function returns.
StickerArt hat(const std::string& name, double aspect, std::function<void(cairo_t*, double)> draw)
{
    return {name, 1024, aspect, [=](cairo_t* cr) { draw(cr, aspect); }};
}

// Paints back to front. The crown ends at the brim's centre line, a * 0.86, so it covers the far
// half of the brim behind it and leaves the near half showing.
void fedora(cairo_t* cr, double a, const Colour& c, const Colour& bandColour)
{
    brim(cr, a * 0.86, 0.47, a * 0.1, c);
    crownBody(cr, a * 0.2, a * 0.86, 0.3, 0.26, c, 0.1);
    style::detail(cr, [=](cairo_t* p) {
        cairo_move_to(p, 0.5, a * 0.22);
        cairo_line_to(p, 0.5, a * 0.45);
    }, c, 0.012);
    // At a = 0.7 the crown's half width grows from about 0.288 at the band's upper edge to 0.295
    // at its lower one, so 0.295 spans it. Changing the crown's half widths means changing this
    // too.
    band(cr, a * 0.7, a * 0.1, 0.295, bandColour);
    style::highlight(cr, 0.35, a * 0.35, 0.06, a * 0.15, 0.35);
}

// Two mirrored curves rise from the base to a tip at a * 0.03. Moving tipX away from 0.5 drags the
// upper control points along while the base stays centred, so the hat bends: 0.72 leans it to the
// right. The control heights are fixed fractions of a, so baseY moves only the foot.
void cone(cairo_t* cr, double a, const Colour& c, double tipX, double halfBase, double baseY)
{
    style::shaded(cr, [=](cairo_t* p) {
        cairo_move_to(p, 0.5 - halfBase, baseY);
        cairo_curve_to(p, 0.5 - halfBase * 0.6, a * 0.5, tipX - 0.05, a * 0.2, tipX, a * 0.03);
        cairo_curve_to(p, tipX + 0.05, a * 0.2, 0.5 + halfBase * 0.6, a * 0.5, 0.5 + halfBase, baseY);
        cairo_close_path(p);
    }, c);
}

// Zigzag outline with a ball on each peak, a band and three jewels. depth is how far the notches
// drop below the peaks, as a fraction of the height; it must stay under 0.62 or the notches reach
// the band at a * 0.72.
void crownPoints(cairo_t* cr, double a, int points, const Colour& metal, const Colour& jewel, double depth)
{
    style::shaded(cr, [=](cairo_t* p) {
        const double left = 0.1, right = 0.9, base = a * 0.92, top = a * 0.1;
        cairo_move_to(p, left, base);
        // Even steps are peaks and odd steps are notches, so there is one more peak than points:
        // points = 5 gives 11 vertices, with 6 peaks and 5 notches. The two outermost peaks sit a
        // * 0.1 lower. With depth 0.35 the notches lie at a * 0.45.
        for (int i = 0; i <= points * 2; ++i) {
            const double x = left + (right - left) * i / (points * 2.0);
            const double y = i % 2 == 0 ? top + (i == 0 || i == points * 2 ? a * 0.1 : 0) : top + a * depth;
            cairo_line_to(p, x, y);
        }
        cairo_line_to(p, right, base);
        cairo_close_path(p);
    }, metal);
    band(cr, a * 0.72, a * 0.2, 0.4, metal.scaled(0.9));
    // Visits the even steps only and repeats the outline's peak positions, including the lowered
    // ends. Change the margins, top or end drop in both places, or the balls leave the tips.
    for (int i = 0; i <= points * 2; i += 2) {
        const double x = 0.1 + 0.8 * i / (points * 2.0);
        style::shaded(cr, [=](cairo_t* p) { style::ellipse(p, x, a * 0.1 + (i == 0 || i == points * 2 ? a * 0.1 : 0), 0.03, 0.03); }, metal, 0.6);
    }
    // Jewels at x = 0.3, 0.5 and 0.7; the middle one takes the caller's colour and the outer two
    // are always blue.
    for (int i = 0; i < 3; ++i)
        style::shaded(cr, [=](cairo_t* p) { style::ellipse(p, 0.3 + i * 0.2, a * 0.82, 0.045, a * 0.06); },
                      i == 1 ? jewel : Colour{0.2, 0.45, 0.85}, 0.6);
    style::highlight(cr, 0.3, a * 0.5, 0.08, a * 0.2, 0.4);
}

} // namespace

// Nothing is painted here; the list only carries the drawings. Inside each one the order of calls
// is the stacking order, since later shapes cover earlier ones.
std::vector<StickerArt> hats()
{
    // The drawings can run after this function has returned, so the lambdas take these by [=].
    // Capturing them by reference would leave dangling references.
    const Colour babyBlue{0.62, 0.8, 0.95}, beretBlack{0.16, 0.16, 0.2}, beretBlue{0.2, 0.35, 0.7}, purple{0.5, 0.25, 0.65},
        green{0.2, 0.55, 0.3}, metal{0.62, 0.64, 0.68}, ivory{0.95, 0.9, 0.78}, red{0.85, 0.15, 0.15},
        wizardBlue{0.18, 0.25, 0.65}, straw{0.92, 0.78, 0.45}, leather{0.55, 0.35, 0.18};
    return {
        hat("baby-hat", 0.8, [=](cairo_t* cr, double a) {
            style::shaded(cr, [=](cairo_t* p) {
                cairo_move_to(p, 0.1, a * 0.95);
                cairo_curve_to(p, 0.05, a * 0.2, 0.95, a * 0.2, 0.9, a * 0.95);
                cairo_close_path(p);
            }, babyBlue);
            // Nine bumps from x = 0.12 to 0.88. Their spacing of 0.095 is less than their 0.1
            // width, so they overlap into an unbroken trim that hides the cap's straight lower
            // edge.
            for (int i = 0; i < 9; ++i)
                style::shaded(cr, [=](cairo_t* p) { style::ellipse(p, 0.12 + i * 0.095, a * 0.93, 0.05, a * 0.05); }, white, 0.6);
            style::shaded(cr, [=](cairo_t* p) { style::ellipse(p, 0.5, a * 0.22, 0.07, 0.07); }, white, 0.7);
            style::highlight(cr, 0.35, a * 0.45, 0.12, a * 0.12, 0.4);
        }),
        hat("beret1", 0.5, [=](cairo_t* cr, double a) {
            // The body is centred at 0.45 while the band stays at 0.5, which makes the beret
            // slouch to one side.
            style::shaded(cr, [=](cairo_t* p) { style::ellipse(p, 0.45, a * 0.5, 0.42, a * 0.35); }, beretBlack);
            band(cr, a * 0.78, a * 0.12, 0.33, beretBlack.scaled(0.8));
            // Centred on the body, not the band: 0.43 plus half of 0.04 is 0.45. It reaches down
            // to a * 0.18, past the body's top at a * 0.15, so no gap shows.
            style::shaded(cr, [=](cairo_t* p) { style::roundedRect(p, 0.43, a * 0.06, 0.04, a * 0.12, 0.02); }, beretBlack);
        }),
        hat("beret2", 0.5, [=](cairo_t* cr, double a) {
            // Slouches the other way from beret1, with its centre at 0.55; the stalk moves along
            // with it.
            style::shaded(cr, [=](cairo_t* p) { style::ellipse(p, 0.55, a * 0.48, 0.43, a * 0.36); }, beretBlue);
            band(cr, a * 0.78, a * 0.12, 0.33, beretBlue.scaled(0.8));
            style::shaded(cr, [=](cairo_t* p) { style::roundedRect(p, 0.53, a * 0.05, 0.04, a * 0.12, 0.02); }, beretBlue);
        }),
        hat("top-hat", 0.9, [=](cairo_t* cr, double a) {
            brim(cr, a * 0.88, 0.45, a * 0.08, black);
            crownBody(cr, a * 0.04, a * 0.88, 0.28, 0.3, black, 0.02);
            // The crown narrows downwards here, from a half width of about 0.285 at the band's top
            // to 0.282 at its bottom, so 0.285 covers it.
            band(cr, a * 0.68, a * 0.12, 0.285, {0.45, 0.45, 0.48});
            style::highlight(cr, 0.34, a * 0.35, 0.05, a * 0.25, 0.3);
        }),
        hat("top-hat2", 0.9, [=](cairo_t* cr, double a) {
            brim(cr, a * 0.88, 0.45, a * 0.08, purple);
            crownBody(cr, a * 0.04, a * 0.88, 0.28, 0.3, purple, 0.02);
            band(cr, a * 0.66, a * 0.14, 0.285, green);
            // The buckle runs from a * 0.655 to a * 0.805, slightly past the band on both sides.
            // The smaller rectangle after it uses the band's own green, so the buckle looks like
            // an open frame.
            style::shaded(cr, [=](cairo_t* p) { cairo_rectangle(p, 0.45, a * 0.655, 0.1, a * 0.15); }, goldC, 0.8);
            style::flat(cr, [=](cairo_t* p) { cairo_rectangle(p, 0.47, a * 0.69, 0.06, a * 0.08); }, green, 0.5);
            style::highlight(cr, 0.34, a * 0.35, 0.05, a * 0.25, 0.3);
        }),
        hat("viking-hat", 0.75, [=](cairo_t* cr, double a) {
            // s mirrors a horn about x = 0.5 by flipping the sign of each horizontal offset; the
            // tips land at 0.04 and 0.96. The horns come before the dome so that it covers them
            // where they overlap.
            for (double s : {-1.0, 1.0})
                style::shaded(cr, [=](cairo_t* p) {
                    cairo_move_to(p, 0.5 + s * 0.28, a * 0.62);
                    cairo_curve_to(p, 0.5 + s * 0.42, a * 0.55, 0.5 + s * 0.5, a * 0.35, 0.5 + s * 0.46, a * 0.04);
                    cairo_curve_to(p, 0.5 + s * 0.4, a * 0.3, 0.5 + s * 0.33, a * 0.38, 0.5 + s * 0.25, a * 0.42);
                    cairo_close_path(p);
                }, ivory);
            style::shaded(cr, [=](cairo_t* p) {
                cairo_move_to(p, 0.18, a * 0.9);
                cairo_curve_to(p, 0.16, a * 0.2, 0.84, a * 0.2, 0.82, a * 0.9);
                cairo_close_path(p);
            }, metal);
            band(cr, a * 0.78, a * 0.12, 0.33, metal.scaled(0.85));
            // Seven rivets from x = 0.22 to about 0.78, at a * 0.84, the middle of the band's
            // height.
            for (int i = 0; i < 7; ++i)
                style::shaded(cr, [=](cairo_t* p) { style::ellipse(p, 0.22 + i * 0.093, a * 0.84, 0.012, 0.012); }, metal, 0.4);
            style::highlight(cr, 0.38, a * 0.42, 0.08, a * 0.1, 0.6);
        }),
        hat("winter-hat", 0.85, [=](cairo_t* cr, double a) {
            style::shaded(cr, [=](cairo_t* p) {
                cairo_move_to(p, 0.15, a * 0.8);
                cairo_curve_to(p, 0.1, a * 0.2, 0.9, a * 0.2, 0.85, a * 0.8);
                cairo_close_path(p);
            }, red);
            // The cap's 0.7 wide base is split into eight parts of 0.0875, and only the seven
            // inner divisions get a rib. Each rib ends at 0.3 of its starting distance from the
            // centre, so they draw together towards the top: x = 0.2375 ends near 0.42.
            for (int i = 1; i < 8; ++i)
                style::detail(cr, [=](cairo_t* p) {
                    const double x = 0.15 + i * 0.0875;
                    cairo_move_to(p, x, a * 0.8);
                    cairo_curve_to(p, x, a * 0.55, 0.5 + (x - 0.5) * 0.5, a * 0.35, 0.5 + (x - 0.5) * 0.3, a * 0.3);
                }, red, 0.006);
            // Must follow the ribs, because its upper edge at a * 0.72 hides where they and the
            // cap end at a * 0.8.
            style::shaded(cr, [=](cairo_t* p) { style::roundedRect(p, 0.12, a * 0.72, 0.76, a * 0.22, 0.04); }, white);
            // The cuff's 0.76 width divided by 16 gives the 0.0475 step; starting at 1 and
            // stopping at 15 leaves its two ends unlined.
            for (int i = 1; i < 16; ++i)
                style::detail(cr, [=](cairo_t* p) {
                    cairo_move_to(p, 0.12 + i * 0.0475, a * 0.74);
                    cairo_line_to(p, 0.12 + i * 0.0475, a * 0.92);
                }, white.scaled(0.9), 0.004);
            style::shaded(cr, [=](cairo_t* p) { style::ellipse(p, 0.5, a * 0.16, 0.12, 0.12); }, white);
        }),
        hat("wizard-hat", 1.0, [=](cairo_t* cr, double a) {
            brim(cr, a * 0.88, 0.47, a * 0.08, wizardBlue);
            cone(cr, a, wizardBlue, 0.5, 0.3, a * 0.88);
            for (int i = 0; i < 5; ++i)
                style::flat(cr, [=](cairo_t* p) {
                    // The remainder cycles through three columns while every star sits a * 0.1
                    // lower than the last, so the fourth returns to x = 0.38 at a * 0.65.
                    style::star(p, 0.38 + (i % 3) * 0.12, a * (0.35 + i * 0.1), 0.035, 0.015, 5);
                }, {1.0, 0.9, 0.3}, 0.5);
        }),
        hat("wizard-hat2", 1.0, [=](cairo_t* cr, double a) {
            brim(cr, a * 0.88, 0.47, a * 0.08, purple);
            cone(cr, a, purple, 0.72, 0.3, a * 0.88);
            for (int i = 0; i < 3; ++i)
                style::flat(cr, [=](cairo_t* p) {
                    const double cx = 0.42 + i * 0.1, cy = a * (0.55 + i * 0.1);
                    cairo_arc(p, cx, cy, 0.04, 0, 2 * M_PI);
                    // Without a new sub-path, cairo would draw a straight line from the end of the
                    // first arc to the start of the second.
                    cairo_new_sub_path(p);
                    cairo_arc_negative(p, cx + 0.018, cy - 0.01, 0.033, 2 * M_PI, 0);
                }, {1.0, 0.95, 0.6}, 0.4);
            band(cr, a * 0.76, a * 0.08, 0.29, goldC);
        }),
        hat("party-hat", 1.1, [=](cairo_t* cr, double a) {
            cone(cr, a, {0.2, 0.7, 0.9}, 0.5, 0.32, a * 0.95);
            // The clip confines the stripes to the cone and would also cut everything painted
            // later, so it has to be undone before the ball at the tip.
            cairo_save(cr);
            // Clears any path left on the context, since cairo_clip uses the whole current path.
            cairo_new_path(cr);
            // The cone's outline written out again by hand, for a tip at 0.5, a half base of 0.32
            // and a base at a * 0.95. If the cone call changes, this path has to follow.
            cairo_move_to(cr, 0.18, a * 0.95);
            cairo_curve_to(cr, 0.3, a * 0.5, 0.45, a * 0.2, 0.5, a * 0.03);
            cairo_curve_to(cr, 0.55, a * 0.2, 0.7, a * 0.5, 0.82, a * 0.95);
            cairo_close_path(cr);
            cairo_clip(cr);
            // Each stripe is a * 0.06 thick, climbs a * 0.1 from left to right and starts a * 0.16
            // below the previous one. They span the full picture width and rely on the clip to
            // trim them; the last begins at the picture's lower edge and shows only towards the
            // right.
            for (int i = 0; i < 6; ++i)
                style::flat(cr, [=](cairo_t* p) {
                    cairo_move_to(p, 0, a * (0.2 + i * 0.16));
                    cairo_line_to(p, 1, a * (0.1 + i * 0.16));
                    cairo_line_to(p, 1, a * (0.16 + i * 0.16));
                    cairo_line_to(p, 0, a * (0.26 + i * 0.16));
                    cairo_close_path(p);
                }, {1.0, 0.85, 0.2}, 0.0);
            cairo_restore(cr);
            style::shaded(cr, [=](cairo_t* p) { style::ellipse(p, 0.5, a * 0.05, 0.06, 0.06); }, {0.95, 0.35, 0.6});
        }),
        hat("pirate-hat", 0.6, [=](cairo_t* cr, double a) {
            style::shaded(cr, [=](cairo_t* p) {
                cairo_move_to(p, 0.02, a * 0.35);
                cairo_curve_to(p, 0.25, a * 0.6, 0.4, a * 0.1, 0.5, a * 0.05);
                cairo_curve_to(p, 0.6, a * 0.1, 0.75, a * 0.6, 0.98, a * 0.35);
                cairo_curve_to(p, 0.9, a * 0.8, 0.7, a * 0.95, 0.5, a * 0.95);
                cairo_curve_to(p, 0.3, a * 0.95, 0.1, a * 0.8, 0.02, a * 0.35);
                cairo_close_path(p);
            }, black);
            style::detail(cr, [=](cairo_t* p) {
                cairo_move_to(p, 0.06, a * 0.42);
                cairo_curve_to(p, 0.3, a * 0.75, 0.7, a * 0.75, 0.94, a * 0.42);
            }, goldC.scaled(2.0), 0.012);
            style::flat(cr, [=](cairo_t* p) { style::ellipse(p, 0.5, a * 0.45, 0.07, 0.065); }, white, 0.5);
            for (double s : {-1.0, 1.0})
                style::flat(cr, [=](cairo_t* p) { style::ellipse(p, 0.5 + s * 0.025, a * 0.45, 0.015, 0.015); }, black, 0.2);
            for (double s : {-1.0, 1.0})
                style::flat(cr, [=](cairo_t* p) {
                    // Each bar is built around the origin, so it turns about its own middle, and
                    // the two opposite angles make a cross at a * 0.7. Cairo stores path points
                    // already transformed, so restoring before the fill keeps the bar rotated
                    // while the caller gets its own coordinates back.
                    cairo_save(p);
                    cairo_translate(p, 0.5, a * 0.7);
                    cairo_rotate(p, s * 0.6);
                    style::roundedRect(p, -0.11, -0.012, 0.22, 0.024, 0.012);
                    cairo_restore(p);
                }, white, 0.5);
        }),
        hat("purple-hat", 0.7, [=](cairo_t* cr, double a) { fedora(cr, a, purple, black); }),
        hat("red-hat", 0.7, [=](cairo_t* cr, double a) { fedora(cr, a, red, black); }),
        hat("santa-hat", 0.9, [=](cairo_t* cr, double a) {
            style::shaded(cr, [=](cairo_t* p) {
                cairo_move_to(p, 0.15, a * 0.82);
                cairo_curve_to(p, 0.2, a * 0.2, 0.6, a * 0.0, 0.88, a * 0.3);
                cairo_curve_to(p, 0.92, a * 0.45, 0.9, a * 0.6, 0.85, a * 0.82);
                cairo_close_path(p);
            }, red);
            // Covers the cap's tip, where the two curves join at (0.88, a * 0.3); the ball's top
            // edge is only just above that point, at about a * 0.29.
            style::shaded(cr, [=](cairo_t* p) { style::ellipse(p, 0.88, a * 0.38, 0.08, 0.08); }, white);
            // Painted after the cap to hide its lower edge at a * 0.82.
            style::shaded(cr, [=](cairo_t* p) { style::roundedRect(p, 0.1, a * 0.76, 0.8, a * 0.2, 0.08); }, white);
            style::highlight(cr, 0.35, a * 0.4, 0.1, a * 0.15, 0.3);
        }),
        hat("bowler-hat", 0.65, [=](cairo_t* cr, double a) {
            brim(cr, a * 0.86, 0.44, a * 0.09, black);
            style::shaded(cr, [=](cairo_t* p) {
                cairo_move_to(p, 0.2, a * 0.86);
                // A curve does not reach its control points: with the ends at a * 0.86 and the
                // controls at 0, the crest is at a * 0.215. To raise a dome by some amount, move
                // the controls by more than that.
                cairo_curve_to(p, 0.18, a * 0.0, 0.82, a * 0.0, 0.8, a * 0.86);
                cairo_close_path(p);
            }, black);
            band(cr, a * 0.7, a * 0.1, 0.3, {0.35, 0.3, 0.28});
            style::highlight(cr, 0.36, a * 0.3, 0.08, a * 0.14, 0.35);
        }),
        hat("captains-hat", 0.6, [=](cairo_t* cr, double a) {
            style::shaded(cr, [=](cairo_t* p) {
                cairo_move_to(p, 0.2, a * 0.72);
                cairo_curve_to(p, 0.0, a * 0.2, 0.2, a * 0.05, 0.5, a * 0.05);
                cairo_curve_to(p, 0.8, a * 0.05, 1.0, a * 0.2, 0.8, a * 0.72);
                cairo_close_path(p);
            }, white);
            // Hides the white top's lower edge at a * 0.72 and ends at a * 0.76, exactly where the
            // peak below begins. All three are 0.6 wide.
            band(cr, a * 0.6, a * 0.16, 0.3, black);
            style::shaded(cr, [=](cairo_t* p) {
                cairo_move_to(p, 0.2, a * 0.76);
                cairo_curve_to(p, 0.3, a * 0.98, 0.7, a * 0.98, 0.8, a * 0.76);
                cairo_close_path(p);
            }, black);
            // Reaches from a * 0.45 to a * 0.65 and so straddles the band's upper edge; it has to
            // come after the band.
            style::shaded(cr, [=](cairo_t* p) { style::ellipse(p, 0.5, a * 0.55, 0.07, a * 0.1); }, goldC);
            style::detail(cr, [=](cairo_t* p) {
                cairo_move_to(p, 0.22, a * 0.64);
                cairo_line_to(p, 0.78, a * 0.64);
            }, goldC.scaled(1.6), 0.012);
        }),
        hat("chef-hat", 0.9, [=](cairo_t* cr, double a) {
            // The middle puff is listed last so that it lies over the two side ones.
            for (double x : {0.28, 0.72, 0.5})
                style::shaded(cr, [=](cairo_t* p) { style::ellipse(p, x, a * 0.3, 0.24, a * 0.26); }, white);
            // The straight top edge at a * 0.45 falls inside the puffs, which reach down to a *
            // 0.56, so body and puffs join without a gap.
            crownBody(cr, a * 0.45, a * 0.95, 0.3, 0.3, white, 0.0);
            style::detail(cr, [=](cairo_t* p) {
                cairo_move_to(p, 0.21, a * 0.8);
                cairo_line_to(p, 0.79, a * 0.8);
            }, white, 0.008);
        }),
        hat("chefs-hat2", 1.2, [=](cairo_t* cr, double a) {
            for (double x : {0.25, 0.75, 0.5})
                style::shaded(cr, [=](cairo_t* p) { style::ellipse(p, x, a * 0.22, 0.24, a * 0.2); }, white);
            crownBody(cr, a * 0.3, a * 0.96, 0.3, 0.34, white, 0.0);
            // Five pleats, with i - 3 running from -2 to 2. They are 0.1 apart at the top and 0.09
            // at the bottom, to follow the body's taper from 0.34 to 0.3.
            for (int i = 1; i < 6; ++i)
                style::detail(cr, [=](cairo_t* p) {
                    cairo_move_to(p, 0.5 + (i - 3) * 0.1, a * 0.4);
                    cairo_line_to(p, 0.5 + (i - 3) * 0.09, a * 0.92);
                }, white, 0.006);
        }),
        hat("cowboy-hat2", 0.6, [=](cairo_t* cr, double a) {
            // The brim is a crescent: one curve sags along the lower edge and the other returns
            // above it. At the centre it spans about a * 0.64 to a * 0.825, so the crown's foot at
            // a * 0.72 rests within it.
            style::shaded(cr, [=](cairo_t* p) {
                cairo_move_to(p, 0.02, a * 0.45);
                cairo_curve_to(p, 0.15, a * 0.95, 0.85, a * 0.95, 0.98, a * 0.45);
                cairo_curve_to(p, 0.9, a * 0.7, 0.1, a * 0.7, 0.02, a * 0.45);
                cairo_close_path(p);
            }, leather);
            style::shaded(cr, [=](cairo_t* p) {
                cairo_move_to(p, 0.25, a * 0.72);
                cairo_curve_to(p, 0.22, a * 0.2, 0.3, a * 0.05, 0.4, a * 0.1);
                // Dents the top of the crown: between the two humps the edge sinks to about a *
                // 0.13.
                cairo_curve_to(p, 0.45, a * 0.14, 0.55, a * 0.14, 0.6, a * 0.1);
                cairo_curve_to(p, 0.7, a * 0.05, 0.78, a * 0.2, 0.75, a * 0.72);
                cairo_close_path(p);
            }, leather);
            band(cr, a * 0.58, a * 0.1, 0.255, {0.25, 0.15, 0.08});
        }),
        hat("jester-hat", 0.8, [=](cairo_t* cr, double a) {
            const Colour colours[3] = {{0.6, 0.2, 0.7}, {0.95, 0.75, 0.15}, {0.2, 0.55, 0.8}};
            // Shared by the lobes and their bells, so moving a tip moves both. x is a plain
            // fraction; the second value is multiplied by the aspect when used.
            const double tips[3][2] = {{0.06, 0.3}, {0.5, 0.05}, {0.94, 0.3}};
            for (int i = 0; i < 3; ++i) {
                style::shaded(cr, [=](cairo_t* p) {
                    cairo_move_to(p, 0.25 + i * 0.12, a * 0.8);
                    cairo_curve_to(p, 0.3 + i * 0.1, a * 0.4, tips[i][0], a * 0.5, tips[i][0], a * tips[i][1]);
                    cairo_curve_to(p, tips[i][0] + 0.05, a * 0.5, 0.5 + (i - 1) * 0.15, a * 0.5, 0.45 + i * 0.12, a * 0.8);
                    cairo_close_path(p);
                }, colours[i]);
            }
            // A separate loop, so that all lobes are down before the first bell; in one loop a
            // later lobe could cover an earlier bell.
            for (int i = 0; i < 3; ++i)
                style::shaded(cr, [=](cairo_t* p) { style::ellipse(p, tips[i][0], a * tips[i][1], 0.05, 0.05); }, goldC);
            style::shaded(cr, [=](cairo_t* p) { style::roundedRect(p, 0.16, a * 0.76, 0.68, a * 0.18, 0.05); }, colours[1]);
        }),
        hat("sombrero", 0.55, [=](cairo_t* cr, double a) {
            brim(cr, a * 0.78, 0.49, a * 0.18, straw);
            style::shaded(cr, [=](cairo_t* p) {
                cairo_move_to(p, 0.32, a * 0.78);
                cairo_curve_to(p, 0.3, a * 0.05, 0.7, a * 0.05, 0.68, a * 0.78);
                cairo_close_path(p);
            }, straw);
            band(cr, a * 0.6, a * 0.1, 0.17, {0.2, 0.6, 0.35});
            for (int i = 0; i < 5; ++i)
                style::flat(cr, [=](cairo_t* p) { style::ellipse(p, 0.36 + i * 0.07, a * 0.65, 0.015, 0.015); }, {0.95, 0.3, 0.3}, 0.3);
            for (int i = 0; i < 12; ++i)
                style::flat(cr, [=](cairo_t* p) {
                    // Dividing by 12.0 matters: with integers each quotient would be 0 and all
                    // twelve dots would land on one spot. The dots follow an ellipse of 0.42 by a
                    // * 0.14, inside the brim's 0.49 by a * 0.18; i = 3 gives the lowest, at a *
                    // 0.92.
                    const double t = i / 12.0 * 2 * M_PI;
                    style::ellipse(p, 0.5 + 0.42 * std::cos(t), a * 0.78 + a * 0.14 * std::sin(t), 0.012, 0.012);
                }, {0.2, 0.5, 0.8}, 0.3);
        }),
        hat("crown", 0.7, [=](cairo_t* cr, double a) { crownPoints(cr, a, 5, goldC, {0.85, 0.1, 0.2}, 0.35); }),
        hat("crown1", 0.7, [=](cairo_t* cr, double a) { crownPoints(cr, a, 3, goldC, {0.2, 0.7, 0.3}, 0.45); }),
        hat("crown3", 0.75, [=](cairo_t* cr, double a) {
            style::shaded(cr, [=](cairo_t* p) {
                cairo_move_to(p, 0.15, a * 0.75);
                cairo_curve_to(p, 0.15, a * 0.1, 0.85, a * 0.1, 0.85, a * 0.75);
                cairo_close_path(p);
            }, {0.55, 0.1, 0.2});
            // Three ribs start from the cap's foot and meet at (0.5, a * 0.2). The ball painted
            // next covers that junction, and the band hides their lower ends.
            for (double x : {0.3, 0.5, 0.7})
                style::detail(cr, [=](cairo_t* p) {
                    cairo_move_to(p, x, a * 0.75);
                    cairo_curve_to(p, x, a * 0.3, 0.5, a * 0.22, 0.5, a * 0.2);
                }, silverC.scaled(1.3), 0.025);
            style::shaded(cr, [=](cairo_t* p) { style::ellipse(p, 0.5, a * 0.14, 0.05, 0.05); }, silverC);
            band(cr, a * 0.72, a * 0.22, 0.38, silverC);
            // Five stones from x = 0.22 to 0.78; odd positions are blue and even ones green, so
            // both ends match.
            for (int i = 0; i < 5; ++i)
                style::shaded(cr, [=](cairo_t* p) { style::ellipse(p, 0.22 + i * 0.14, a * 0.83, 0.03, a * 0.05); },
                              i % 2 ? Colour{0.2, 0.45, 0.85} : Colour{0.3, 0.75, 0.4}, 0.5);
        }),
        hat("crown4", 0.5, [=](cairo_t* cr, double a) {
            style::shaded(cr, [=](cairo_t* p) {
                cairo_move_to(p, 0.05, a * 0.95);
                cairo_curve_to(p, 0.2, a * 0.55, 0.35, a * 0.3, 0.5, a * 0.05);
                cairo_curve_to(p, 0.65, a * 0.3, 0.8, a * 0.55, 0.95, a * 0.95);
                cairo_curve_to(p, 0.7, a * 0.75, 0.3, a * 0.75, 0.05, a * 0.95);
                cairo_close_path(p);
            }, silverC);
            for (int i = 0; i < 7; ++i) {
                // Using (i + 1) / 8 keeps the stones off both ends: x runs from 0.2 to 0.8. The
                // sine lifts them into an arch, from about a * 0.63 at the first to a * 0.35 at
                // the middle one, i = 3, which alone is a deeper blue.
                const double t = (i + 1) / 8.0;
                style::shaded(cr, [=](cairo_t* p) {
                    style::ellipse(p, 0.1 + t * 0.8, a * (0.8 - 0.45 * std::sin(t * M_PI)), 0.025, 0.025 * 1.0);
                }, i == 3 ? Colour{0.3, 0.5, 0.95} : Colour{0.85, 0.9, 1.0}, 0.5);
            }
            style::highlight(cr, 0.4, a * 0.4, 0.06, a * 0.1, 0.6);
        }),
    };
}
