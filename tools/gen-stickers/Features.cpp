// Moustaches, mouths, noses, ears and eyes.
#include <array>
#include <cmath>
#include <functional>

#include "Catalogue.h"
#include "Style.h"

namespace {

using style::Colour;

// Describes moustaches, mouths, noses, ears and eyes as StickerArt entries, each a name, a size
// and a closure that draws later on a context it is given. Coordinates run 0 to 1 across and 0 to
// the aspect downwards, so y grows towards the chin, unlike in face units. moustache() and mouth()
// build closures from a few parameters, while the other features carry their own drawing code.
// Order inside a closure matters, since later shapes cover earlier ones. These shared colours sit
// at namespace scope, so the closures can use them without capturing them.
const Colour skin{0.96, 0.76, 0.62}, lipRed{0.82, 0.2, 0.25}, mouthDark{0.35, 0.05, 0.08}, tooth{0.98, 0.97, 0.92},
    tongue{0.92, 0.42, 0.45}, gold{0.95, 0.75, 0.2};

// A path symmetric about x = 0.5: `half` draws the right half from the top centre to the bottom
// centre through points given as (dx, y), and the left half is its mirror, traced back.
struct Pt {
    double dx, y;
};
// Each entry of rightCurves is one cubic: two control points, then the end point. The start and
// the last end point need dx = 0, or the halves would not meet on the centre line.
void mirrored(cairo_t* cr, const std::vector<std::array<Pt, 3>>& rightCurves, Pt start)
{
    cairo_move_to(cr, 0.5 + start.dx, start.y);
    for (const auto& c : rightCurves)
        cairo_curve_to(cr, 0.5 + c[0].dx, c[0].y, 0.5 + c[1].dx, c[1].y, 0.5 + c[2].dx, c[2].y);
    // Back along the mirror image.
    std::vector<Pt> points = {start};
    // Flattened, the start sits at index 0 and curve i takes 1 + 3i to 3 + 3i, so index 3i is the
    // point where curve i begins.
    for (const auto& c : rightCurves)
        for (const Pt& p : c) points.push_back(p);
    // Walks the curves from last to first. Running a cubic backwards swaps its control points, so
    // c1 comes before c0, and it ends where the original began. For i = 1 that is points[5],
    // points[4], then points[3], the end of curve 0. The test decrements after comparing, which
    // lets the unsigned index stop after 0.
    for (std::size_t i = rightCurves.size(); i-- > 0;) {
        const Pt& c1 = points[1 + i * 3 + 1];
        const Pt& c0 = points[1 + i * 3];
        const Pt& end = points[i * 3];
        cairo_curve_to(cr, 0.5 - c1.dx, c1.y, 0.5 - c0.dx, c0.y, 0.5 - end.dx, end.y);
    }
    cairo_close_path(cr);
}

// The closure holds its own copy of the curves, since it is called after this function returns.
// The strands value counts hair lines on each side; 0 skips the loop and leaves the shape plain.
StickerArt moustache(const std::string& name, double aspect, Colour colour, std::vector<std::array<Pt, 3>> curves,
                     Pt start, int strands)
{
    return {name, 512, aspect, [=](cairo_t* cr) {
                style::shaded(cr, [&](cairo_t* p) { mirrored(p, curves, start); }, colour);
                cairo_save(cr);
                // The outline is traced again as a clip so that hair lines running past the edge
                // are cut off there.
                cairo_new_path(cr);
                mirrored(cr, curves, start);
                cairo_clip(cr);
                for (int i = 0; i < strands; ++i) {
                    const double t = (i + 0.5) / strands;
                    for (double side : {-1.0, 1.0})
                        style::detail(cr, [=](cairo_t* p) {
                            cairo_move_to(p, 0.5 + side * t * 0.4, start.y + aspect * 0.25);
                            cairo_line_to(p, 0.5 + side * (t * 0.4 + 0.03), start.y + aspect * 0.55);
                        }, colour, 0.004);
                }
                // Lifts the clip before the highlight is added, so the highlight is not cut by it.
                cairo_restore(cr);
                style::highlight(cr, 0.33, start.y + aspect * 0.2, 0.1, aspect * 0.08, 0.3);
            }};
}

// An open mouth: lips around a dark inside, with teeth drawn by `teeth` in the same units.
StickerArt mouth(const std::string& name, double aspect, double openness, const std::function<void(cairo_t*)>& teeth)
{
    // Capturing by value copies the teeth callback itself, not the reference to it. That matters
    // because callers pass temporary lambdas that are gone by the time the mouth is drawn.
    return {name, 512, aspect, [=](cairo_t* cr) {
                const double h = aspect;
                auto outer = [=](cairo_t* p) {
                    cairo_move_to(p, 0.04, h * 0.38);
                    cairo_curve_to(p, 0.2, h * 0.12, 0.38, h * 0.1, 0.5, h * 0.2);
                    cairo_curve_to(p, 0.62, h * 0.1, 0.8, h * 0.12, 0.96, h * 0.38);
                    // Openness lowers only the bottom edge. At x = 0.5 the curve lies at a quarter
                    // of 0.38 plus three quarters of the control height: openness 1 gives 0.81 of
                    // the picture's height, 0.15 gives 0.58.
                    cairo_curve_to(p, 0.85, h * (0.6 + openness * 0.35), 0.15, h * (0.6 + openness * 0.35), 0.04, h * 0.38);
                    cairo_close_path(p);
                };
                auto inner = [=](cairo_t* p) {
                    cairo_move_to(p, 0.1, h * 0.4);
                    cairo_curve_to(p, 0.3, h * 0.3, 0.7, h * 0.3, 0.9, h * 0.4);
                    // The inside opens more slowly than the lip, 0.3 against 0.35, so the lower
                    // lip grows slightly thicker as the mouth opens.
                    cairo_curve_to(p, 0.78, h * (0.5 + openness * 0.3), 0.22, h * (0.5 + openness * 0.3), 0.1, h * 0.4);
                    cairo_close_path(p);
                };
                style::shaded(cr, outer, lipRed);
                style::flat(cr, inner, mouthDark, 0.6);
                cairo_save(cr);
                cairo_new_path(cr);
                // Clipping to the inside lets the callback draw teeth and tongue larger than the
                // opening; the lips then seem to cover their edges.
                inner(cr);
                cairo_clip(cr);
                teeth(cr);
                cairo_restore(cr);
                style::highlight(cr, 0.32, h * 0.2, 0.1, h * 0.05, 0.5);
            }};
}

// Here y and height are fractions of the picture's height, while x0 and x1 are in picture widths.
// The aspect must match the one given to mouth(), or the row sits at the wrong height.
void toothRow(cairo_t* cr, double aspect, double y, double height, int count, double x0, double x1,
              const std::function<Colour(int)>& colourOf, const std::function<bool(int)>& present)
{
    const double w = (x1 - x0) / count;
    for (int i = 0; i < count; ++i) {
        // Positions come from the index, so a skipped tooth leaves its gap instead of closing the
        // row up.
        if (!present(i)) continue;
        const Colour c = colourOf(i);
        // Takes 0.004 off each side, leaving a 0.008 gap between neighbours. With 8 teeth from
        // 0.14 to 0.86 a slot is 0.09 wide and the tooth 0.082, so a slot must stay wider than
        // 0.008.
        style::shaded(cr, [=](cairo_t* p) { style::roundedRect(p, x0 + i * w + 0.004, aspect * y, w - 0.008, aspect * height, 0.02); }, c, 0.5);
    }
}

// Defaults for toothRow. At namespace scope they can be used inside lambdas with an empty capture
// list.
auto allTeeth = [](int) { return true; };
auto white = [](int) { return tooth; };

} // namespace

// Points are offsets from the centre line, so dx should stay within 0.5 and y within the aspect.
// For moustache1 the first curve runs from (0.5, 0.12) to (0.8, 0.17), and its mirror image ends
// at (0.2, 0.17).
std::vector<StickerArt> moustaches()
{
    const Colour brown{0.35, 0.2, 0.1}, black{0.12, 0.1, 0.1}, greyBrown{0.55, 0.5, 0.45}, ginger{0.8, 0.38, 0.12};
    return {
        moustache("moustache1", 0.4, brown,
                  {{{{0.1, 0.05}, {0.2, 0.08}, {0.3, 0.17}}}, {{{0.38, 0.24}, {0.46, 0.2}, {0.44, 0.1}}},
                   {{{0.5, 0.2}, {0.45, 0.32}, {0.32, 0.3}}}, {{{0.2, 0.28}, {0.1, 0.26}, {0.0, 0.22}}}},
                  {0.0, 0.12}, 6),
        moustache("moustache2", 0.35, black,
                  {{{{0.15, 0.02}, {0.3, 0.05}, {0.38, 0.12}}}, {{{0.45, 0.2}, {0.46, 0.3}, {0.4, 0.32}}},
                   {{{0.3, 0.3}, {0.15, 0.26}, {0.0, 0.24}}}},
                  {0.0, 0.06}, 8),
        moustache("moustache3", 0.5, greyBrown,
                  {{{{0.15, 0.02}, {0.35, 0.05}, {0.42, 0.2}}}, {{{0.47, 0.33}, {0.46, 0.46}, {0.38, 0.47}}},
                   {{{0.32, 0.4}, {0.28, 0.36}, {0.22, 0.4}}}, {{{0.15, 0.44}, {0.08, 0.36}, {0.0, 0.38}}}},
                  {0.0, 0.06}, 10),
        moustache("moustache4", 0.18, black,
                  {{{{0.15, 0.05}, {0.35, 0.06}, {0.46, 0.1}}}, {{{0.4, 0.14}, {0.2, 0.12}, {0.0, 0.12}}}},
                  {0.0, 0.07}, 0),
        moustache("moustache5", 0.9, brown,
                  {{{{0.15, 0.02}, {0.3, 0.04}, {0.36, 0.14}}}, {{{0.4, 0.4}, {0.42, 0.7}, {0.4, 0.88}}},
                   {{{0.33, 0.89}, {0.3, 0.88}, {0.28, 0.85}}}, {{{0.26, 0.6}, {0.25, 0.3}, {0.15, 0.24}}},
                   {{{0.1, 0.22}, {0.05, 0.2}, {0.0, 0.21}}}},
                  {0.0, 0.06}, 6),
        moustache("moustache6", 0.45, ginger,
                  {{{{0.1, 0.12}, {0.25, 0.1}, {0.35, 0.2}}}, {{{0.42, 0.26}, {0.47, 0.15}, {0.48, 0.03}}},
                   {{{0.5, 0.2}, {0.45, 0.4}, {0.3, 0.38}}}, {{{0.2, 0.36}, {0.1, 0.34}, {0.0, 0.3}}}},
                  {0.0, 0.18}, 6),
        moustache("moustache7", 0.4, black,
                  {{{{0.08, 0.05}, {0.14, 0.05}, {0.16, 0.1}}}, {{{0.17, 0.2}, {0.17, 0.3}, {0.15, 0.34}}},
                   {{{0.1, 0.35}, {0.05, 0.35}, {0.0, 0.35}}}},
                  {0.0, 0.05}, 4),
        moustache("moustache8", 0.85, black,
                  {{{{0.1, 0.02}, {0.2, 0.04}, {0.26, 0.12}}}, {{{0.32, 0.3}, {0.3, 0.6}, {0.34, 0.82}}},
                   {{{0.32, 0.84}, {0.29, 0.84}, {0.27, 0.8}}}, {{{0.23, 0.6}, {0.24, 0.3}, {0.15, 0.18}}},
                   {{{0.1, 0.15}, {0.05, 0.14}, {0.0, 0.15}}}},
                  {0.0, 0.05}, 0),
    };
}

std::vector<StickerArt> facialFeatures()
{
    // These are locals, so closures using them must capture by value; a reference would dangle
    // once the function returns.
    const Colour nose{0.1, 0.1, 0.12}, pig{0.96, 0.64, 0.7}, catFur{0.95, 0.6, 0.25}, catPink{0.98, 0.7, 0.75},
        catGreen{0.45, 0.8, 0.25};
    std::vector<StickerArt> out;
    // The tongue comes first so that the teeth would lie over it. At the centre the opening ends
    // at about 0.655 of the height, so the clip hides most of the tongue, which is centred at
    // 0.72.
    out.push_back(mouth("baby-teeth", 0.55, 0.8, [](cairo_t* cr) {
        // Repeats the aspect passed to mouth(), which the callback is not given; the two have to
        // be changed together. The same holds for the literal 0.5 and 0.6 in the other mouths.
        const double h = 0.55;
        style::shaded(cr, [=](cairo_t* p) { style::ellipse(p, 0.5, h * 0.72, 0.22, h * 0.15); }, tongue, 0.5);
        toothRow(cr, h, 0.28, 0.16, 2, 0.42, 0.58, white, allTeeth);
    }));
    out.push_back(mouth("missing-teeth", 0.5, 0.6, [](cairo_t* cr) {
        // Index 0 is the leftmost tooth. The upper row lacks its third and sixth, the lower row
        // its fifth.
        toothRow(cr, 0.5, 0.3, 0.18, 8, 0.14, 0.86, white, [](int i) { return i != 2 && i != 5; });
        toothRow(cr, 0.5, 0.5, 0.14, 8, 0.18, 0.82, white, [](int i) { return i != 4; });
    }));
    // Draws no teeth: with openness 0.15 the inside is only a narrow dark band.
    out.push_back(mouth("smile1", 0.45, 0.15, [](cairo_t*) {}));
    out.push_back(mouth("smile2", 0.5, 0.55, [](cairo_t* cr) {
        toothRow(cr, 0.5, 0.3, 0.2, 10, 0.1, 0.9, white, allTeeth);
        toothRow(cr, 0.5, 0.5, 0.15, 10, 0.16, 0.84, white, allTeeth);
    }));
    // Fully open, the inside reaches about 0.7 of the height at the centre, so only the top of the
    // tongue, from 0.63 down, shows.
    out.push_back(mouth("smile3", 0.6, 1.0, [](cairo_t* cr) {
        toothRow(cr, 0.6, 0.3, 0.12, 8, 0.16, 0.84, white, allTeeth);
        style::shaded(cr, [](cairo_t* p) { style::ellipse(p, 0.5, 0.6 * 0.8, 0.24, 0.6 * 0.17); }, tongue, 0.5);
    }));
    out.push_back(mouth("bucktooth", 0.6, 0.3, [](cairo_t* cr) {
        // This pair is clipped at the lower edge of the inside, about 0.54 of the height, although
        // it is asked to reach 0.78.
        toothRow(cr, 0.6, 0.28, 0.5, 2, 0.4, 0.6, white, allTeeth);
    }));
    // The buck teeth reach past the lower lip: drawn over the whole mouth afterwards.
    {
        // Relies on the bucktooth entry still being the last one, so nothing may be pushed in
        // between. The old closure is copied out before it is replaced; the new one owns that copy
        // and does not depend on the vector, which may move its elements as it grows.
        auto base = out.back().draw;
        out.back().draw = [base](cairo_t* cr) {
            base(cr);
            // Runs after mouth() has dropped its clip, so these teeth reach 0.9 of the height,
            // past the lower lip's edge at about 0.62.
            toothRow(cr, 0.6, 0.3, 0.6, 2, 0.4, 0.6, white, allTeeth);
        };
    }
    out.push_back(mouth("gold-tooth", 0.5, 0.5, [](cairo_t* cr) {
        toothRow(cr, 0.5, 0.3, 0.2, 8, 0.14, 0.86, [](int i) { return i == 2 ? gold : tooth; }, allTeeth);
        toothRow(cr, 0.5, 0.5, 0.15, 8, 0.18, 0.82, white, allTeeth);
        // Puts the glint on the gold tooth: index 2 covers x = 0.32 to 0.41, and 2.4 slots from
        // the left gives 0.356, just left of its middle. Moving the row or the gold tooth means
        // moving this too.
        style::highlight(cr, 0.14 + 0.09 * 2.4, 0.5 * 0.36, 0.02, 0.03, 0.9);
    }));
    out.push_back({"dog-nose", 512, 0.75, [=](cairo_t* cr) {
                       style::shaded(cr, [](cairo_t* p) {
                           cairo_move_to(p, 0.5, 0.7);
                           cairo_curve_to(p, 0.2, 0.7, 0.05, 0.5, 0.08, 0.3);
                           cairo_curve_to(p, 0.12, 0.08, 0.88, 0.08, 0.92, 0.3);
                           cairo_curve_to(p, 0.95, 0.5, 0.8, 0.7, 0.5, 0.7);
                           cairo_close_path(p);
                       }, nose);
                       // Both nostrils come from one shape, with s placing them 0.17 either side
                       // of the centre.
                       for (double s : {-1.0, 1.0})
                           style::flat(cr, [=](cairo_t* p) { style::ellipse(p, 0.5 + s * 0.17, 0.45, 0.08, 0.05); }, {0.02, 0.02, 0.02}, 0.3);
                       style::highlight(cr, 0.36, 0.22, 0.14, 0.06, 0.7);
                   }});
    out.push_back({"snout", 512, 0.75, [=](cairo_t* cr) {
                       style::shaded(cr, [](cairo_t* p) { style::ellipse(p, 0.5, 0.375, 0.44, 0.33); }, pig);
                       for (double s : {-1.0, 1.0})
                           style::flat(cr, [=](cairo_t* p) { style::ellipse(p, 0.5 + s * 0.16, 0.4, 0.07, 0.12); }, {0.55, 0.25, 0.32}, 0.4);
                       style::highlight(cr, 0.35, 0.18, 0.15, 0.06, 0.5);
                   }});
    out.push_back({"cat-ear", 512, 1.1, [=](cairo_t* cr) {
                       // The tip is at x = 0.3, left of the middle, so the ear leans. Closing the
                       // path draws the straight base at y = 1.05.
                       style::shaded(cr, [](cairo_t* p) {
                           cairo_move_to(p, 0.06, 1.05);
                           cairo_curve_to(p, 0.1, 0.6, 0.15, 0.2, 0.3, 0.05);
                           cairo_curve_to(p, 0.55, 0.2, 0.85, 0.6, 0.94, 1.05);
                           cairo_close_path(p);
                       }, catFur);
                       // The pink inner ear follows the same lean on a smaller scale and stops at
                       // y = 0.98, leaving a rim of fur around it.
                       style::shaded(cr, [](cairo_t* p) {
                           cairo_move_to(p, 0.24, 0.98);
                           cairo_curve_to(p, 0.26, 0.65, 0.28, 0.4, 0.33, 0.25);
                           cairo_curve_to(p, 0.5, 0.4, 0.7, 0.7, 0.76, 0.98);
                           cairo_close_path(p);
                       }, catPink, 0.5);
                   }});
    out.push_back({"cat-eye", 512, 0.6, [=](cairo_t* cr) {
                       auto almond = [](cairo_t* p) {
                           cairo_move_to(p, 0.04, 0.32);
                           cairo_curve_to(p, 0.3, 0.0, 0.75, 0.02, 0.96, 0.26);
                           cairo_curve_to(p, 0.75, 0.58, 0.3, 0.6, 0.04, 0.32);
                           cairo_close_path(p);
                       };
                       // The iris fills the whole almond, so the pupil and the glint have to
                       // follow it.
                       style::shaded(cr, almond, catGreen, 1.6);
                       style::flat(cr, [](cairo_t* p) { style::ellipse(p, 0.5, 0.3, 0.06, 0.24); }, {0.03, 0.03, 0.03}, 0.3);
                       style::highlight(cr, 0.4, 0.18, 0.05, 0.04, 0.9);
                   }});
    out.push_back({"cat-mouth", 512, 0.55, [=](cairo_t* cr) {
                       style::shaded(cr, [](cairo_t* p) {
                           cairo_move_to(p, 0.42, 0.08);
                           cairo_line_to(p, 0.58, 0.08);
                           cairo_line_to(p, 0.5, 0.18);
                           cairo_close_path(p);
                       }, catPink);
                       const Colour dark{0.15, 0.1, 0.1};
                       cairo_set_source_rgb(cr, dark.r, dark.g, dark.b);
                       cairo_set_line_width(cr, 0.018);
                       cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
                       // Starts at the tip of the nose. Both mouth curves meet at (0.5, 0.28),
                       // where this short line ends, which joins nose and mouth.
                       cairo_move_to(cr, 0.5, 0.18);
                       cairo_line_to(cr, 0.5, 0.28);
                       cairo_move_to(cr, 0.3, 0.3);
                       cairo_curve_to(cr, 0.38, 0.4, 0.48, 0.36, 0.5, 0.28);
                       cairo_curve_to(cr, 0.52, 0.36, 0.62, 0.4, 0.7, 0.3);
                       // Cairo applies the line width when it strokes, and the stroke clears the
                       // path, so the thinner width set next affects only the whiskers.
                       cairo_stroke(cr);
                       cairo_set_line_width(cr, 0.01);
                       for (double s : {-1.0, 1.0})
                           for (int k = 0; k < 3; ++k) {
                               // The whiskers fan out: their roots are 0.04 apart and their ends
                               // 0.1, so the top one rises from 0.2 to 0.12 and the bottom one
                               // falls from 0.28 to 0.32.
                               cairo_move_to(cr, 0.5 + s * 0.12, 0.2 + k * 0.04);
                               cairo_line_to(cr, 0.5 + s * 0.46, 0.12 + k * 0.1);
                           }
                       cairo_stroke(cr);
                   }});
    out.push_back({"ear", 512, 1.6, [=](cairo_t* cr) {
                       // Traced from the bottom of the lobe up the left side, over the top and
                       // down the right.
                       style::shaded(cr, [](cairo_t* p) {
                           cairo_move_to(p, 0.8, 1.45);
                           cairo_curve_to(p, 0.4, 1.5, 0.45, 1.1, 0.3, 0.95);
                           cairo_curve_to(p, 0.05, 0.7, 0.05, 0.1, 0.5, 0.08);
                           cairo_curve_to(p, 0.9, 0.06, 0.95, 0.4, 0.92, 0.7);
                           cairo_curve_to(p, 0.9, 1.0, 0.95, 1.2, 0.8, 1.45);
                           cairo_close_path(p);
                       }, skin);
                       // The inner fold is left open, without closing the path, because it is a
                       // line and not an area.
                       style::detail(cr, [](cairo_t* p) {
                           cairo_move_to(p, 0.72, 1.05);
                           cairo_curve_to(p, 0.75, 0.6, 0.8, 0.25, 0.5, 0.22);
                           cairo_curve_to(p, 0.25, 0.22, 0.22, 0.55, 0.4, 0.75);
                       }, skin.scaled(0.8), 0.02);
                       style::highlight(cr, 0.4, 0.3, 0.12, 0.1, 0.3);
                   }});
    return out;
}
