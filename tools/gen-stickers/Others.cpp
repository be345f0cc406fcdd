// The other stickers: heart, star, bow tie, neckerchief, and the eye mask.
#include <cmath>

#include "Catalogue.h"
#include "Style.h"

// Each entry holds a name, a pixel width, the height divided by the width, and a closure that
// draws where the picture is 1 wide and the ratio tall. The bow tie, for example, is 512 pixels
// wide and 512 * 0.5 = 256 high. The closures run after this function has returned, so they must
// capture the colours by value.
std::vector<StickerArt> otherStickers()
{
    using style::Colour;
    const Colour red{0.9, 0.12, 0.2}, yellow{1.0, 0.82, 0.15}, black{0.12, 0.12, 0.14}, bandana{0.8, 0.1, 0.12};
    return {
        {"heart", 512, 0.9, [=](cairo_t* cr) {
             style::shaded(cr, [](cairo_t* p) { style::heart(p, 0.5, 0.45, 0.42); }, red, 1.5);
             style::highlight(cr, 0.33, 0.28, 0.09, 0.06, 0.7);
         }},
        {"star", 512, 0.95, [=](cairo_t* cr) {
             style::shaded(cr, [](cairo_t* p) { style::star(p, 0.5, 0.5, 0.46, 0.2, 5); }, yellow, 1.5);
             style::highlight(cr, 0.42, 0.36, 0.08, 0.06, 0.7);
         }},
        {"bow-tie", 512, 0.5, [=](cairo_t* cr) {
             // s mirrors one wing about x = 0.5: the curve's outer end lands at 0.04 for -1 and at
             // 0.96 for 1. Both wings start and end at (0.5, 0.25).
             for (double s : {-1.0, 1.0})
                 style::shaded(cr, [=](cairo_t* p) {
                     cairo_move_to(p, 0.5, 0.25);
                     cairo_curve_to(p, 0.5 + s * 0.2, 0.05, 0.5 + s * 0.4, 0.0, 0.5 + s * 0.46, 0.06);
                     cairo_curve_to(p, 0.5 + s * 0.5, 0.2, 0.5 + s * 0.5, 0.3, 0.5 + s * 0.46, 0.44);
                     cairo_curve_to(p, 0.5 + s * 0.4, 0.5, 0.5 + s * 0.2, 0.45, 0.5, 0.25);
                     cairo_close_path(p);
                 }, black, 1.2);
             // Drawn after the wings, so that the knot hides the point where they meet.
             style::shaded(cr, [](cairo_t* p) { style::roundedRect(p, 0.43, 0.15, 0.14, 0.2, 0.04); }, black, 1.2);
             for (double s : {-1.0, 1.0})
                 style::highlight(cr, 0.5 + s * 0.28, 0.15, 0.07, 0.04, 0.35);
         }},
        {"cowboy-scarf", 512, 0.7, [=](cairo_t* cr) {
             auto cloth = [](cairo_t* p) {
                 cairo_move_to(p, 0.04, 0.08);
                 cairo_curve_to(p, 0.35, 0.16, 0.65, 0.16, 0.96, 0.08);
                 cairo_curve_to(p, 0.8, 0.3, 0.62, 0.5, 0.5, 0.66);
                 cairo_curve_to(p, 0.38, 0.5, 0.2, 0.3, 0.04, 0.08);
                 cairo_close_path(p);
             };
             style::shaded(cr, cloth, bandana, 1.2);
             // A clip can only shrink, so the saved state is the way back to the full picture once
             // the dots are done.
             cairo_save(cr);
             cairo_new_path(cr);
             cloth(cr);
             cairo_clip(cr);
             // Odd rows shift by 0.05, half the dot spacing, which staggers the pattern. The grid
             // is a plain rectangle reaching past the cloth, and the clip cuts it to shape. The
             // outline scale of 0 gives the dots no edge.
             for (int j = 0; j < 6; ++j)
                 for (int i = 0; i < 10; ++i)
                     style::flat(cr, [=](cairo_t* p) { style::ellipse(p, 0.05 + i * 0.1 + (j % 2) * 0.05, 0.12 + j * 0.09, 0.018, 0.018); },
                                 {0.97, 0.95, 0.9}, 0.0);
             cairo_restore(cr);
             // The knot reaches up to y = 0.04, above the cloth's top edge, so it has to come
             // after the restore or the clip would slice it off.
             style::shaded(cr, [](cairo_t* p) { style::ellipse(p, 0.5, 0.1, 0.08, 0.06); }, bandana, 1.0);
         }},
        {"mask", 1024, 0.42, [=](cairo_t* cr) {
             // A masquerade mask whose eye holes sit on the reference face's eyes.
             const double a = 0.42;
             // Heights are multiples of a, which must match the aspect given above for the shape
             // to fill the picture.
             auto shape = [=](cairo_t* p) {
                 cairo_move_to(p, 0.5, a * 0.3);
                 cairo_curve_to(p, 0.62, a * 0.05, 0.9, a * 0.0, 0.99, a * 0.2);
                 cairo_curve_to(p, 0.98, a * 0.6, 0.85, a * 0.95, 0.66, a * 0.9);
                 cairo_curve_to(p, 0.56, a * 0.86, 0.54, a * 0.68, 0.5, a * 0.68);
                 cairo_curve_to(p, 0.46, a * 0.68, 0.44, a * 0.86, 0.34, a * 0.9);
                 cairo_curve_to(p, 0.15, a * 0.95, 0.02, a * 0.6, 0.01, a * 0.2);
                 cairo_curve_to(p, 0.1, a * 0.0, 0.38, a * 0.05, 0.5, a * 0.3);
                 cairo_close_path(p);
                 for (double s : {-1.0, 1.0}) {
                     const double cx = 0.5 + s * 0.5 * face::eyeX / 0.55 * 0.55;
                     style::ellipse(p, cx, a * 0.45, 0.12, a * 0.2);
                 }
             };
             // With the even-odd rule the ellipses inside the outline count as crossed twice and
             // stay unfilled, which makes them holes. The stroke ignores the rule, so their rims
             // still get an outline.
             cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
             style::shaded(cr, shape, {0.15, 0.12, 0.3}, 1.0);
             // shaded leaves the fill rule as it finds it, so it is put back by hand for later
             // fills.
             cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
             for (double s : {-1.0, 1.0})
                 style::highlight(cr, 0.5 + s * 0.3, a * 0.18, 0.08, a * 0.05, 0.4);
         }},
    };
}
