// Wigs and hair: a head of hair around a face-shaped opening, seen from the front.
#include <algorithm>
#include <cmath>
#include <functional>

#include "Catalogue.h"
#include "Noise.h"
#include "Style.h"

namespace {

using style::Colour;

// The face opening of every wig, in picture units (the picture is 1 x 1).
constexpr double faceX = 0.5, faceY = 0.68, faceRx = 0.27, faceRy = 0.34;

// Erases the face opening from hair already drawn, then outlines the cut. Everything above `top`
// is protected by the clip: the ellipse starts at y = 0.34, so with `top` at 0.42 the hair between
// the two remains as a fringe.
void cutFace(cairo_t* cr, const Colour& colour, double top)
{
    // The opening, with the fringe's lower edge at `top`.
    auto opening = [&](cairo_t* c) {
        cairo_new_path(c);
        style::ellipse(c, faceX, faceY, faceRx, faceRy);
        // Continues the opening straight down past the picture's lower edge, so that the ellipse
        // doesn't close again below the chin.
        cairo_rectangle(c, faceX - faceRx, faceY, faceRx * 2, 1);
    };
    cairo_save(cr);
    cairo_rectangle(cr, 0, top, 1, 2);
    cairo_clip(cr);
    opening(cr);
    // CLEAR makes the pixels transparent whatever the source colour is. It also means that
    // anything meant to show inside the opening must be drawn after this function.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_fill(cr);
    // The outline of the cut edge, drawn only over hair (ATOP), so none shows in the opening.
    cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
    // The fill used up the path, so it is built again for the stroke.
    opening(cr);
    const Colour dark = colour.scaled(0.28);
    cairo_set_source_rgb(cr, dark.r, dark.g, dark.b);
    // Half of the stroke falls in the emptied opening and is lost, so double the width leaves a
    // visible edge of one normal outline.
    cairo_set_line_width(cr, style::outline * 2);
    cairo_stroke(cr);
    // Also brings back the normal operator and removes the clip; without it later drawing would go
    // on using ATOP.
    cairo_restore(cr);
}

// A hair colour per curl from a random number in [0, 1): one colour, or bright hues for the rainbow wig.
using CurlColour = std::function<Colour(double pick)>;

// Each call starts its own generator from the seed, so a wig doesn't depend on what else was
// drawn. The draws are taken in sequence: adding, removing or reordering one changes every curl
// after it.
void curls(cairo_t* cr, const CurlColour& colour, double bottom, double curlSize, std::uint32_t seed)
{
    art::Rng rng(seed);
    // Rings of curls from the outside in, so the inner ones overlap the outer ones.
    for (int ring = 0; ring < 4; ++ring) {
        // Rings shrink and thin out together, from radii 0.4 and 0.36 with 26 curls to 0.19 and
        // 0.18 with 14.
        const double rx = 0.4 - ring * 0.07, ry = 0.36 - ring * 0.06;
        const int count = 26 - ring * 4;
        for (int i = 0; i < count; ++i) {
            // The angles cover pi to 2 pi, which is the upper half because y points down. The half
            // step centres the curls, leaving equal gaps at both ends.
            const double a = M_PI + (i + 0.5) * M_PI / count * 1.0;
            const double cx = 0.5 + rx * std::cos(a), cy = 0.47 + ry * std::sin(a);
            const double r = curlSize * rng.range(0.85, 1.2);
            const Colour c = colour(rng.uniform());
            // Capturing by reference works here because shaded runs the path before it returns.
            style::shaded(cr, [&](cairo_t* p) { style::ellipse(p, cx, cy, r, r); }, c);
            style::detail(cr, [&](cairo_t* p) { cairo_arc(p, cx, cy, r * 0.5, 0.5, 3.8); }, c);
        }
        // Down both sides to the bottom.
        for (double y = 0.47; y < bottom; y += curlSize * 1.3)
            for (double side : {-1.0, 1.0}) {
                // The columns continue the ring downwards from y = 0.47, where its arch ends.
                // Those of the inner rings run through the face, at x = 0.31 for the last ring,
                // and are removed later by cutFace.
                const double cx = 0.5 + side * (rx + rng.range(-0.01, 0.01)), r = curlSize * rng.range(0.85, 1.2);
                const Colour c = colour(rng.uniform());
                style::shaded(cr, [&](cairo_t* p) { style::ellipse(p, cx, y, r, r); }, c);
                style::detail(cr, [&](cairo_t* p) { cairo_arc(p, cx, y, r * 0.5, 0.5, 3.8); }, c);
            }
    }
}

StickerArt curlyWig(const std::string& name, CurlColour colour, double bottom, double curl, std::uint32_t seed)
{
    // The closure is kept and run later, so it copies its settings, including the colour function.
    return {name, 1024, 1.0, [=](cairo_t* cr) {
                curls(cr, colour, bottom, curl, seed);
                // The cut must follow the curls, since it erases what is there. It needs a single
                // edge colour, so it asks for the middle pick; for the rainbow wig, 0.5 gives
                // cyan.
                cutFace(cr, colour(0.5), 0.42);
                style::highlight(cr, 0.36, 0.16, 0.14, 0.06, 0.35);
            }};
}

// Smooth hair: a dome over the head falling to `bottom`, with strands.
StickerArt straightHair(const std::string& name, Colour colour, double bottom, double fringe, bool spikes, bool bun)
{
    return {name, 1024, 1.0, [=](cairo_t* cr) {
                // The bun comes first so that the dome covers its lower part and it seems to sit
                // behind the head.
                if (bun) {
                    style::shaded(cr, [](cairo_t* p) { style::ellipse(p, 0.5, 0.12, 0.15, 0.11); }, colour);
                    style::detail(cr, [](cairo_t* p) { cairo_arc(p, 0.5, 0.12, 0.08, 0.3, 4.5); }, colour);
                }
                auto silhouette = [=](cairo_t* p) {
                    cairo_move_to(p, 0.08, bottom);
                    cairo_curve_to(p, 0.05, 0.55, 0.06, 0.12, 0.5, 0.1);
                    cairo_curve_to(p, 0.94, 0.12, 0.95, 0.55, 0.92, bottom);
                    cairo_curve_to(p, 0.85, bottom + 0.03, 0.78, bottom + 0.02, 0.74, bottom - 0.02);
                    cairo_line_to(p, 0.26, bottom - 0.02);
                    cairo_curve_to(p, 0.22, bottom + 0.02, 0.15, bottom + 0.03, 0.08, bottom);
                    cairo_close_path(p);
                };
                if (spikes) {
                    for (int i = 0; i < 9; ++i) {
                        // Spikes lean outwards in proportion to their distance from the middle.
                        // The first, at x = 0.14, leans by -0.126 and the fifth, at 0.5, stands
                        // upright and tallest.
                        const double x = 0.14 + i * 0.09, lean = (x - 0.5) * 0.35;
                        style::shaded(cr, [=](cairo_t* p) {
                            cairo_move_to(p, x - 0.07, 0.3);
                            cairo_line_to(p, x + lean, 0.02 + std::fabs(x - 0.5) * 0.2);
                            cairo_line_to(p, x + 0.07, 0.3);
                            cairo_close_path(p);
                        }, colour);
                    }
                }
                // Covers the flat bases of the spikes at y = 0.3, which is why they are drawn
                // before it.
                style::shaded(cr, silhouette, colour);
                for (int i = 0; i < 14; ++i) {
                    const double t = (i + 0.5) / 14;
                    const double x = 0.1 + t * 0.8;
                    style::detail(cr, [=](cairo_t* p) {
                        // Strands start squeezed to 30% of their distance from the centre, then
                        // spread out, so they seem to come from the crown.
                        cairo_move_to(p, 0.5 + (x - 0.5) * 0.3, 0.13);
                        cairo_curve_to(p, x, 0.2, x + (x - 0.5) * 0.15, 0.5, x + (x - 0.5) * 0.1, bottom - 0.04);
                    }, colour, 0.005);
                }
                // Strands cross the face area freely and are cut here with the dome; the locks
                // come afterwards so that they can hang into the opening.
                cutFace(cr, colour, fringe);
                // The fringe's lower edge: a few locks over the forehead.
                style::shaded(cr, [=](cairo_t* p) {
                    cairo_move_to(p, faceX - faceRx - 0.02, fringe + 0.02);
                    for (int i = 0; i < 5; ++i) {
                        // Five locks of 0.4 * faceRx = 0.108 span the whole opening, from 0.23 to
                        // 0.77. Each sags to about 0.07 below `fringe`.
                        const double x0 = faceX - faceRx + i * faceRx * 0.4, x1 = x0 + faceRx * 0.4;
                        cairo_curve_to(p, x0 + 0.02, fringe + 0.09, x1 - 0.03, fringe + 0.09, x1, fringe + 0.02);
                    }
                    // The upper edge lies above the cut line, so the locks overlap the remaining
                    // hair and leave no gap.
                    cairo_line_to(p, faceX + faceRx + 0.02, fringe - 0.04);
                    cairo_line_to(p, faceX - faceRx - 0.02, fringe - 0.04);
                    cairo_close_path(p);
                }, colour, 0.7);
                style::highlight(cr, 0.38, 0.2, 0.16, 0.06, 0.35);
            }};
}

Colour rainbow(double pick)
{
    // Rounding down leaves six separate hues, 60 degrees apart. pick must stay below 1, as 1 would
    // give 6 and repeat red.
    const double h = std::floor(pick * 6.0);
    auto ch = [&](double o) { return std::clamp(std::fabs(std::fmod(h + o, 6.0) - 3.0) - 1.0, 0.0, 1.0); };
    return Colour{ch(0), ch(4), ch(2)}.mixed({1, 1, 1}, 0.1);
}

} // namespace

std::vector<StickerArt> wigs()
{
    const Colour blonde{0.96, 0.82, 0.42}, brown{0.45, 0.28, 0.15}, black{0.15, 0.14, 0.16}, auburn{0.4, 0.2, 0.1},
        grey{0.72, 0.72, 0.75}, ginger{0.85, 0.42, 0.14}, red{0.88, 0.14, 0.12};
    // Adapts a plain colour to CurlColour by ignoring the random pick. The curls still draw that
    // number, so their sizes don't depend on the colouring.
    auto fixed = [](Colour c) { return [c](double) { return c; }; };
    return {
        curlyWig("blonde-wig1", fixed(blonde), 0.9, 0.075, 1),
        straightHair("blonde-wig2", blonde, 0.97, 0.4, false, false),
        straightHair("hair1", brown, 0.72, 0.42, false, false),
        straightHair("hair2", black, 0.6, 0.4, true, false),
        straightHair("hair3", auburn, 0.95, 0.38, false, false),
        curlyWig("hair4", fixed(black), 0.8, 0.1, 4),
        straightHair("hair5", grey, 0.62, 0.4, false, true),
        curlyWig("hair6", fixed(ginger), 0.6, 0.06, 6),
        curlyWig("rainbow-wig", rainbow, 0.85, 0.085, 7),
        curlyWig("red-wig", fixed(red), 0.85, 0.08, 8),
    };
}
