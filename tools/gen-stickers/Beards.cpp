// The beards of the beard effect: each is drawn in the view's units over the reference face and
// framed by its placement (half width w, centre height c), so the picture covers exactly what the
// effect stretches it over.
#include <cmath>

#include "Canvas.h"
#include "Catalogue.h"
#include "ImageWriters.h"
#include "Noise.h"
#include "Style.h"

namespace {

using style::Colour;

// Builds seven beard pictures as deferred jobs. beards() pairs outlines and a colour with a box on
// the reference face, and beard() wraps them in an OverlayArt whose write closure draws nothing
// until it is called with a folder. That closure sizes a canvas to the box, sets up face
// coordinates, runs the drawing callback, which lays down one or more hair() patches, and writes
// the PNG. An outline and its box must be changed together, because whatever lies outside the box
// falls outside the picture.
struct Placement {
    double halfWidth, centreY, halfHeight;
};

// Fills the beard's outline with hair: the shaded area plus short strands, flowing downwards.
void hair(cairo_t* cr, const style::Path& outline, const Colour& colour, std::uint32_t seed, double unit)
{
    // The shading goes down first so that the strands lie on top of it.
    style::shaded(cr, outline, colour, unit);
    cairo_save(cr);
    // The current path is not part of what cairo_save keeps, so anything left in it would
    // otherwise join the clip.
    cairo_new_path(cr);
    outline(cr);
    // Clipping follows the current fill rule, which beard() sets to even-odd, so a mouth hole in
    // the outline keeps the strands out too. It also uses up the path, so the strands start from
    // an empty one.
    cairo_clip(cr);
    double x0, y0, x1, y1;
    // Strand roots are spread over the clip's bounding box, not the outline itself; those that
    // land outside are hidden by the clip. The count is fixed, so a small patch gets denser hair
    // than a large one.
    cairo_clip_extents(cr, &x0, &y0, &x1, &y1);
    art::Rng rng(seed);
    const Colour dark = colour.scaled(0.55), light = colour.mixed({1, 1, 1}, 0.3);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // The unit is the picture's width in face units, so strands come out at 0.008 * 1024, about 8
    // pixels, in every beard, whatever its box.
    cairo_set_line_width(cr, 0.008 * unit);
    for (int i = 0; i < 700; ++i) {
        const double x = rng.range(x0, x1), y = rng.range(y0, y1);
        const double len = rng.range(0.03, 0.07) * unit;
        // Strands lean towards the centre line: at x = 0.5 the lean is -0.15, at x = -0.5 it is
        // 0.15, and at x = 0 they hang straight.
        const double lean = -x * 0.3;
        const Colour& c = i % 3 == 0 ? light : dark;
        cairo_set_source_rgba(cr, c.r, c.g, c.b, 0.55);
        cairo_move_to(cr, x, y);
        // y points up here, so subtracting from it makes the hair hang down; the tip ends 1.3
        // lengths below the root.
        cairo_curve_to(cr, x + lean * len, y - len * 0.5, x + lean * len, y - len, x + lean * len * 1.5, y - len * 1.3);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

// A moustache over the upper lip, in face units, mirrored about x = 0.
void upperLip(cairo_t* p, double halfWidth, double top, double bottom, double tipDrop)
{
    cairo_move_to(p, 0, top);
    // A positive tipDrop puts the tips below the bottom edge. Beard 6 passes bottom -0.6 and
    // tipDrop 0.08, so its tips hang at -0.68 while the middle of the lower edge rises to -0.57.
    cairo_curve_to(p, halfWidth * 0.5, top + 0.02, halfWidth, top - 0.02, halfWidth, bottom - tipDrop);
    cairo_curve_to(p, halfWidth * 0.6, bottom, halfWidth * 0.3, bottom, 0, bottom + 0.03);
    cairo_curve_to(p, -halfWidth * 0.3, bottom, -halfWidth * 0.6, bottom, -halfWidth, bottom - tipDrop);
    cairo_curve_to(p, -halfWidth, top - 0.02, -halfWidth * 0.5, top + 0.02, 0, top);
    cairo_close_path(p);
}

// The mouth left bare inside a full beard.
void mouthHole(cairo_t* p) { style::ellipse(p, 0, face::mouthY - 0.03, 0.2, 0.07); }

// The closure copies the placement, colour and callback because it runs after this function has
// returned.
OverlayArt beard(int number, Placement place, Colour colour, std::function<void(cairo_t*, const Colour&, double)> draw)
{
    const std::string name = "beard" + std::to_string(number) + ".png";
    return {name, [=](const std::filesystem::path& folder) {
                const int width = 1024;
                // Keeps the box's proportions so that one scale serves both axes: beard 1 gives
                // 1024 * 0.5 / 0.8 = 640 pixels.
                const int height = static_cast<int>(std::lround(width * place.halfHeight / place.halfWidth));
                art::Canvas canvas(width, height);
                cairo_t* cr = canvas.cr();
                // Face units, y up, with the placement's box filling the picture.
                const double k = width / (2 * place.halfWidth);
                // The negative y scale turns cairo's downward axis into the face's upward one. The
                // translation comes second so that it is in face units: for beard 1, at 640 pixels
                // per unit, the point (-0.8, -0.309) lands on pixel (0, 0).
                cairo_scale(cr, k, -k);
                cairo_translate(cr, place.halfWidth, -(place.centreY + place.halfHeight));
                // Holes (the mouth) are cut by even-odd filling; outlines keep the set's width in the picture.
                cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
                draw(cr, colour, 2 * place.halfWidth);
                art::Raster image = canvas.raster();
                // Works on the raster in place, so it has to come before the write.
                art::bleedColour(image);
                art::writePng(folder / name, image);
            }};
}

} // namespace

std::vector<OverlayArt> beards()
{
    const Colour brown{0.38, 0.22, 0.1}, black{0.14, 0.12, 0.12}, ginger{0.78, 0.38, 0.12}, darkBrown{0.25, 0.15, 0.08},
        grey{0.7, 0.7, 0.72};
    return {
        beard(1, {0.8, -0.809, 0.5}, brown, [=](cairo_t* cr, const Colour& c, double u) {
            // The box runs from y = -1.309 to -0.309, just clear of the outline's -1.29 and -0.33.
            hair(cr, [](cairo_t* p) {
                cairo_move_to(p, -0.78, -0.33);
                cairo_curve_to(p, -0.6, -0.5, -0.4, -0.42, -0.25, -0.46);
                cairo_curve_to(p, -0.1, -0.5, 0.1, -0.5, 0.25, -0.46);
                cairo_curve_to(p, 0.4, -0.42, 0.6, -0.5, 0.78, -0.33);
                cairo_curve_to(p, 0.8, -0.8, 0.5, -1.28, 0, -1.29);
                cairo_curve_to(p, -0.5, -1.28, -0.8, -0.8, -0.78, -0.33);
                cairo_close_path(p);
                // Added to the same path as the outline, so that even-odd filling leaves it empty;
                // drawn as a patch of its own it would be filled.
                mouthHole(p);
            }, c, 1, u);
        }),
        beard(2, {0.8, -0.091, 0.46}, black, [=](cairo_t* cr, const Colour& c, double u) {
            // The two sideburns are separate patches, so each gets its own 700 strands within its
            // own bounds. Multiplying x by s mirrors the outline.
            for (double s : {-1.0, 1.0})
                hair(cr, [=](cairo_t* p) {
                    cairo_move_to(p, s * 0.79, 0.36);
                    cairo_line_to(p, s * 0.66, 0.36);
                    cairo_curve_to(p, s * 0.64, 0.0, s * 0.5, -0.2, s * 0.32, -0.32);
                    cairo_curve_to(p, s * 0.4, -0.5, s * 0.55, -0.54, s * 0.66, -0.52);
                    cairo_curve_to(p, s * 0.8, -0.3, s * 0.8, 0.0, s * 0.79, 0.36);
                    cairo_close_path(p);
                }, c, 2, u);
            hair(cr, [](cairo_t* p) { upperLip(p, 0.34, -0.34, -0.46, 0.0); }, c, 3, u);
        }),
        beard(3, {0.8, -0.253, 0.5}, ginger, [=](cairo_t* cr, const Colour& c, double u) {
            // One band runs down both cheeks and across the upper lip between y = -0.36 and -0.5.
            // It passes above the mouth at -0.56, so no hole is needed.
            hair(cr, [](cairo_t* p) {
                cairo_move_to(p, -0.79, 0.24);
                cairo_line_to(p, -0.66, 0.24);
                cairo_curve_to(p, -0.64, -0.05, -0.5, -0.3, -0.2, -0.36);
                cairo_curve_to(p, -0.05, -0.38, 0.05, -0.38, 0.2, -0.36);
                cairo_curve_to(p, 0.5, -0.3, 0.64, -0.05, 0.66, 0.24);
                cairo_line_to(p, 0.79, 0.24);
                cairo_curve_to(p, 0.8, -0.3, 0.7, -0.72, 0.55, -0.74);
                cairo_curve_to(p, 0.42, -0.74, 0.38, -0.5, 0.2, -0.5);
                cairo_curve_to(p, 0.05, -0.5, -0.05, -0.5, -0.2, -0.5);
                cairo_curve_to(p, -0.38, -0.5, -0.42, -0.74, -0.55, -0.74);
                cairo_curve_to(p, -0.7, -0.72, -0.8, -0.3, -0.79, 0.24);
                cairo_close_path(p);
            }, c, 4, u);
        }),
        beard(4, {0.5, -0.838, 0.35}, darkBrown, [=](cairo_t* cr, const Colour& c, double u) {
            hair(cr, [](cairo_t* p) {
                cairo_move_to(p, -0.3, -0.5);
                cairo_curve_to(p, -0.1, -0.5, 0.1, -0.5, 0.3, -0.5);
                cairo_curve_to(p, 0.45, -0.6, 0.35, -1.0, 0, -1.18);
                cairo_curve_to(p, -0.35, -1.0, -0.45, -0.6, -0.3, -0.5);
                cairo_close_path(p);
                mouthHole(p);
            }, c, 5, u);
        }),
        beard(5, {0.87, -0.475, 0.8}, grey, [=](cairo_t* cr, const Colour& c, double u) {
            hair(cr, [](cairo_t* p) {
                cairo_move_to(p, -0.85, 0.32);
                cairo_line_to(p, -0.7, 0.32);
                cairo_curve_to(p, -0.7, -0.1, -0.5, -0.4, -0.25, -0.44);
                cairo_curve_to(p, -0.1, -0.47, 0.1, -0.47, 0.25, -0.44);
                cairo_curve_to(p, 0.5, -0.4, 0.7, -0.1, 0.7, 0.32);
                cairo_line_to(p, 0.85, 0.32);
                cairo_curve_to(p, 0.87, -0.5, 0.6, -1.1, 0.0, -1.27);
                cairo_curve_to(p, -0.6, -1.1, -0.87, -0.5, -0.85, 0.32);
                cairo_close_path(p);
                mouthHole(p);
            }, c, 6, u);
        }),
        beard(6, {0.474, -0.529, 0.24}, black, [=](cairo_t* cr, const Colour& c, double u) {
            // Moustache and chin tuft are separate patches with bare skin between them, from -0.57
            // down to about -0.68 on the centre line.
            hair(cr, [](cairo_t* p) { upperLip(p, 0.46, -0.3, -0.6, 0.08); }, c, 7, u);
            hair(cr, [](cairo_t* p) {
                cairo_move_to(p, -0.07, -0.68);
                cairo_curve_to(p, -0.02, -0.67, 0.02, -0.67, 0.07, -0.68);
                cairo_curve_to(p, 0.06, -0.73, 0.03, -0.76, 0, -0.765);
                cairo_curve_to(p, -0.03, -0.76, -0.06, -0.73, -0.07, -0.68);
                cairo_close_path(p);
            }, c, 8, u);
        }),
        beard(7, {0.82, -0.276, 0.58}, brown, [=](cairo_t* cr, const Colour& c, double u) {
            // A strap along the jaw: the outer edge goes down to -0.85 and the inner one back up
            // from -0.74, leaving it 0.11 thick at the chin and the mouth open above.
            hair(cr, [](cairo_t* p) {
                cairo_move_to(p, -0.81, 0.29);
                cairo_line_to(p, -0.7, 0.29);
                cairo_curve_to(p, -0.7, -0.3, -0.45, -0.7, 0, -0.74);
                cairo_curve_to(p, 0.45, -0.7, 0.7, -0.3, 0.7, 0.29);
                cairo_line_to(p, 0.81, 0.29);
                cairo_curve_to(p, 0.82, -0.4, 0.55, -0.84, 0, -0.85);
                cairo_curve_to(p, -0.55, -0.84, -0.82, -0.4, -0.81, 0.29);
                cairo_close_path(p);
            }, c, 9, u);
        }),
    };
}
