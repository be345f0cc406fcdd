// Draws the named buttons and icons of the user interface: white glyphs on transparent with a
// soft dark halo, "-sel" variants in the pale highlight yellow, at twice their point size; and the
// application's own icon at every size a desktop asks for ("app-icon-N.png").
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "AppIcon.h"
#include "BarGlyphs.h"
#include "Canvas.h"
#include "Effects.h"
#include "Glyphs.h"
#include "ImageWriters.h"
#include "Output.h"

namespace {

using Draw = std::function<void(cairo_t*)>;
constexpr double pi = std::numbers::pi;

// Channels run from 0 to 1, as cairo takes them.
struct Colour {
    double r, g, b;
};
constexpr Colour white{1, 1, 1};
// Used for the "-sel" icons in the table below.
constexpr Colour highlightYellow{1.0, 0.93, 0.55};
// The settings form's marks, on its white rows.
constexpr Colour tintBlue{0.0, 0.478, 1.0};
constexpr Colour valueGrey{0.56, 0.56, 0.58};

// A glyph on the 24-unit grid, scaled into a square picture, with the set's halo.
art::Raster glyphIcon(int size, const Draw& draw, Colour colour = white, bool halo = true)
{
    art::Canvas canvas(size, size);
    cairo_t* cr = canvas.cr();
    // Eight percent stays free on each side for the halo and for parts that overshoot the grid. At
    // 60 pixels that is 4.8 a side, leaving 50.4 for 24 units, or 2.1 pixels per unit. The move
    // comes before the scale so that it is measured in pixels.
    const double margin = size * 0.08;
    cairo_translate(cr, margin, margin);
    cairo_scale(cr, (size - 2 * margin) / 24.0, (size - 2 * margin) / 24.0);
    cairo_set_source_rgb(cr, colour.r, colour.g, colour.b);
    // Has to come before draw, since the glyphs count on this pen.
    glyph::begin(cr);
    draw(cr);
    art::Raster out = canvas.raster();
    // The division is whole-number: 44 gives 2, 60 gives 3 and 100 gives 5, and the max keeps
    // smaller icons from dropping below 2.
    return halo ? art::withSoftOutline(out, std::max(2, size / 20), 0.45, 2.0) : out;
}

// kind 1 has a red disc and kind 2 a white one with a stopwatch on it; another value gives the
// plain white button.
art::Raster shutter(int size, int kind)
{
    art::Canvas canvas(size, size);
    cairo_t* cr = canvas.cr();
    const double c = size / 2.0;
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    cairo_set_line_width(cr, size * 0.06);
    // The ring covers radii from 0.39 to 0.45 of the size, clear of the disc inside. At 200 pixels
    // it spans 78 to 90, while the white disc ends at 68 and the red one at 60.
    glyph::circle(cr, c, c, size * 0.42);
    cairo_stroke(cr);
    if (kind == 1) {
        cairo_set_source_rgb(cr, 0.90, 0.12, 0.10);
        glyph::circle(cr, c, c, size * 0.3);
        cairo_fill(cr);
    } else {
        cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
        glyph::circle(cr, c, c, size * 0.34);
        cairo_fill(cr);
    }
    if (kind == 2) {
        cairo_save(cr);
        // Fits the stopwatch's 24-unit grid into a centred square of 0.4 of the size: at 200
        // pixels, from 60 to 140. The scale would also affect the outline work that follows, so it
        // is kept within the save.
        cairo_translate(cr, c - size * 0.2, c - size * 0.2);
        cairo_scale(cr, size * 0.4 / 24, size * 0.4 / 24);
        cairo_set_source_rgba(cr, 0.15, 0.15, 0.17, 1);
        glyph::begin(cr);
        glyph::stopwatch(cr);
        cairo_restore(cr);
    }
    return art::withSoftOutline(canvas.raster(), size / 25, 0.4, 2.0);
}

// Draws the arrow pointing right about the canvas centre and lets the rotation aim it. The shaft
// takes its length from the longer side, so the direction must run along that side or the ends are
// cut off.
art::Raster arrow(int w, int h, double dirX, double dirY)
{
    art::Canvas canvas(w, h);
    cairo_t* cr = canvas.cr();
    const double len = std::max(w, h), thick = std::min(w, h);
    cairo_translate(cr, w / 2.0, h / 2.0);
    // With y pointing down, (0, -1) gives -pi / 2 and points up on screen.
    cairo_rotate(cr, std::atan2(dirY, dirX));
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, thick * 0.16);
    // Pulls both ends in by a full line width, half for the round cap and half as room for the
    // outline. On 300 x 60 the line is 9.6 wide, half is 140.4 and the cap ends at 145.2 of the
    // 150 available.
    const double half = len / 2 - thick * 0.16;
    cairo_move_to(cr, -half, 0);
    cairo_line_to(cr, half, 0);
    cairo_stroke(cr);
    // On a 60-pixel thickness the barbs start 37.2 behind the tip and 20.4 to either side; with
    // half the line added they reach 25.2 of 30.
    cairo_move_to(cr, half - thick * 0.62, -thick * 0.34);
    cairo_line_to(cr, half, 0);
    cairo_line_to(cr, half - thick * 0.62, thick * 0.34);
    cairo_stroke(cr);
    return art::withSoftOutline(canvas.raster(), static_cast<int>(thick / 10), 0.5, 2.0);
}

// A disc with a white rim under a white mark (dark under the close box's and the sticker grip's
// marks); leaves the pen white, round-capped, for the mark.
void markDisc(cairo_t* cr, int size, double r = 0.12, double g = 0.12, double b = 0.14, double a = 0.92)
{
    const double c = size / 2.0;
    cairo_set_source_rgba(cr, r, g, b, a);
    glyph::circle(cr, c, c, size * 0.44);
    // Keeps the circle so that the rim follows the same edge. The rim's outer radius is 0.47 of
    // the size, just inside the canvas.
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_set_line_width(cr, size * 0.06);
    cairo_stroke(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
}

art::Raster closeButton(int size)
{
    art::Canvas canvas(size, size);
    cairo_t* cr = canvas.cr();
    const double c = size / 2.0;
    markDisc(cr, size);
    // markDisc leaves the rim's width behind, so the mark sets its own.
    cairo_set_line_width(cr, size * 0.08);
    const double d = size * 0.16;
    glyph::line(cr, c - d, c - d, c + d, c + d);
    glyph::line(cr, c + d, c - d, c - d, c + d);
    return canvas.raster();
}

// The sticker view's grip: the close box's dark disc with a diagonal double arrow (scale and turn).
art::Raster stickerGrip(int size)
{
    art::Canvas canvas(size, size);
    cairo_t* cr = canvas.cr();
    const double c = size / 2.0;
    // The disc has to be painted first, both to lie underneath and because the arrow uses the
    // white, round-capped pen it leaves.
    markDisc(cr, size);
    cairo_set_line_width(cr, size * 0.07);
    const double d = size * 0.2, head = size * 0.09;
    glyph::line(cr, c - d, c - d, c + d, c + d);
    // One pass for each end. The two short strokes go back from the tip along the axes, which
    // makes a right-angled head on the diagonal: at 64 pixels the lower right tip is at 44.8 and
    // its strokes are 5.76 long.
    for (const double sign : {-1.0, 1.0}) {
        const double tip = c + sign * d;
        glyph::line(cr, tip, tip, tip - sign * head, tip);
        glyph::line(cr, tip, tip, tip, tip - sign * head);
    }
    return canvas.raster();
}

art::Raster playButton(int size)
{
    art::Canvas canvas(size, size);
    cairo_t* cr = canvas.cr();
    const double c = size / 2.0;
    // Mostly transparent black, so the picture under the button stays visible while the white mark
    // still stands out.
    cairo_set_source_rgba(cr, 0, 0, 0, 0.45);
    glyph::circle(cr, c, c, size * 0.46);
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
    cairo_set_line_width(cr, size * 0.035);
    cairo_stroke(cr);
    // The triangle reaches further right than left so that its weight sits near the middle. At 144
    // pixels it runs from 53.3 to 103.7, and its corners average 70.1 against a centre of 72.
    cairo_move_to(cr, c - size * 0.13, c - size * 0.2);
    cairo_line_to(cr, c + size * 0.22, c);
    cairo_line_to(cr, c - size * 0.13, c + size * 0.2);
    cairo_close_path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, size * 0.03);
    // The thin stroke over the fill serves to round the corners.
    cairo_fill_preserve(cr);
    cairo_stroke(cr);
    return canvas.raster();
}

// The album's bar and tile marks.

// A box open at the top with an arrow rising out of it (share).
void shareBox(cairo_t* cr)
{
    // The outline stops at x = 8 and x = 16 on the top edge, leaving an opening for the arrow's
    // shaft at 12.
    cairo_move_to(cr, 8, 9);
    cairo_line_to(cr, 5, 9);
    cairo_line_to(cr, 5, 21);
    cairo_line_to(cr, 19, 21);
    cairo_line_to(cr, 19, 9);
    cairo_line_to(cr, 16, 9);
    cairo_stroke(cr);
    glyph::line(cr, 12, 2.5, 12, 14);
    // The head's tip is the shaft's upper end, with the direction pointing up.
    glyph::arrowHead(cr, 12, 2.5, 0, -1, 4);
}

// A bin with a lid and three ribs (delete).
void trashCan(cairo_t* cr)
{
    glyph::line(cr, 3.5, 6, 20.5, 6);
    glyph::line(cr, 9.5, 6, 9.5, 3);
    glyph::line(cr, 9.5, 3, 14.5, 3);
    glyph::line(cr, 14.5, 3, 14.5, 6);
    // The sides taper towards the base. The body is left open because the lid's line at y = 6
    // already closes it.
    cairo_move_to(cr, 5.5, 6);
    cairo_line_to(cr, 7, 21);
    cairo_line_to(cr, 17, 21);
    cairo_line_to(cr, 18.5, 6);
    cairo_stroke(cr);
    for (double x : {9.5, 12.0, 14.5})
        glyph::line(cr, x, 9, x, 18);
}

// The tile's movie mark: a small dark plate with a white movie camera, readable over any picture.
art::Raster movieBadge(int width, int height)
{
    art::Canvas canvas(width, height);
    cairo_t* cr = canvas.cr();
    cairo_set_source_rgba(cr, 0, 0, 0, 0.6);
    // The half-pixel inset keeps the plate's edge just inside the canvas.
    glyph::roundedRect(cr, 0.5, 0.5, width - 1, height - 1, height * 0.2);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    // The body ends at 0.58 of the width and the lens starts at 0.62, so a strip of the plate
    // separates them: about 1.9 pixels on a badge 48 wide.
    glyph::roundedRect(cr, width * 0.16, height * 0.28, width * 0.42, height * 0.44, height * 0.08);
    cairo_fill(cr);
    cairo_move_to(cr, width * 0.62, height * 0.5);
    cairo_line_to(cr, width * 0.84, height * 0.28);
    cairo_line_to(cr, width * 0.84, height * 0.72);
    cairo_close_path(cr);
    cairo_fill(cr);
    return canvas.raster();
}

// The tick of a selected tile: a blue disc in a white ring with a white check.
art::Raster tileCheck(int size)
{
    art::Canvas canvas(size, size);
    cairo_t* cr = canvas.cr();
    markDisc(cr, size, 0.0, 0.45, 0.95, 1.0);
    // markDisc sets round caps but not joins, and the corner of the tick would otherwise be a
    // sharp mitre.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, size * 0.09);
    // At 48 pixels the tick goes from (13.4, 25.0) down to (20.6, 32.2) and up to (34.6, 17.3).
    cairo_move_to(cr, size * 0.28, size * 0.52);
    cairo_line_to(cr, size * 0.43, size * 0.67);
    cairo_line_to(cr, size * 0.72, size * 0.36);
    cairo_stroke(cr);
    return art::withSoftOutline(canvas.raster(), std::max(2, size / 20), 0.4, 2.0);
}

// A grey tile with a camera in its upper part; the band from 50% to 65% of the height carries
// the label drawn over it, so it stays plain.
art::Raster photoPlaceholder(int size)
{
    art::Canvas canvas(size, size);
    cairo_t* cr = canvas.cr();
    cairo_set_source_rgb(cr, 0.80, 0.80, 0.82);
    glyph::roundedRect(cr, 0, 0, size, size, size * 0.09);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.62, 0.62, 0.65);
    cairo_set_line_width(cr, size * 0.012);
    // Drawn a little inside the tile's edge so that the whole width of the border stays on the
    // canvas.
    glyph::roundedRect(cr, size * 0.01, size * 0.01, size * 0.98, size * 0.98, size * 0.085);
    cairo_stroke(cr);
    cairo_save(cr);
    // The camera's square goes from 0.10 to 0.46 of the height, ending above the label's band. At
    // 260 pixels that is 26 to 119.6, with the band starting at 130.
    const double g = size * 0.36;
    cairo_translate(cr, (size - g) / 2, size * 0.1);
    cairo_scale(cr, g / 24, g / 24);
    cairo_set_source_rgb(cr, 0.45, 0.45, 0.48);
    glyph::begin(cr);
    glyph::camera(cr);
    cairo_restore(cr);
    cairo_save(cr);
    // The plus disc's square goes from 0.74 to 0.88 of the height, below the band: at 260 pixels,
    // 192.4 to 228.8 against a band that ends at 169.
    const double p = size * 0.14;
    cairo_translate(cr, (size - p) / 2, size * 0.74);
    cairo_scale(cr, p / 24, p / 24);
    cairo_set_source_rgb(cr, 0.45, 0.45, 0.48);
    glyph::circle(cr, 12, 12, 11);
    cairo_fill(cr);
    // The tile's own grey, so the plus looks cut out of the disc.
    cairo_set_source_rgb(cr, 0.80, 0.80, 0.82);
    // In grid units, since the context is scaled here: on a 260-pixel tile this comes to 4.55
    // pixels.
    cairo_set_line_width(cr, 3);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    glyph::line(cr, 6.5, 12, 17.5, 12);
    glyph::line(cr, 12, 6.5, 12, 17.5);
    cairo_restore(cr);
    return canvas.raster();
}

// A picked picture's remove button: a red disc with a white cross.
art::Raster removePhotoButton(int size)
{
    art::Canvas canvas(size, size);
    cairo_t* cr = canvas.cr();
    const double c = size / 2.0;
    // The same disc as the close box with its default dark colour replaced by opaque red; the
    // cross is also drawn a little thicker.
    markDisc(cr, size, 0.85, 0.12, 0.10, 1.0);
    cairo_set_line_width(cr, size * 0.09);
    const double d = size * 0.16;
    glyph::line(cr, c - d, c - d, c + d, c + d);
    glyph::line(cr, c + d, c - d, c - d, c + d);
    return canvas.raster();
}

// The picker's slide bar: three white chevrons pointing right, the way to swipe.
art::Raster slideArrow(int width, int height)
{
    art::Canvas canvas(width, height);
    cairo_t* cr = canvas.cr();
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, height * 0.12);
    // The same reach is used across and up, so the arms lie at 45 degrees. On 120 x 40 the
    // chevrons start at x = 12, 52 and 92, and their tips are 12 further right.
    const double step = width / 3.0, reach = height * 0.3, c = height / 2.0;
    cairo_set_source_rgb(cr, 1, 1, 1);
    for (int i = 0; i < 3; ++i) {
        const double x = step * i + step * 0.3;
        cairo_move_to(cr, x, c - reach);
        cairo_line_to(cr, x + reach, c);
        cairo_line_to(cr, x, c + reach);
        cairo_stroke(cr);
    }
    return canvas.raster();
}

// A black template (only its alpha counts): a wand over a picture.
art::Raster applyEffectsIcon(int size)
{
    // Places two whole glyphs on one grid, each shrunk to 0.8. The saves keep the two placements
    // independent; without them the wand would be shrunk and moved twice.
    return glyphIcon(size, [](cairo_t* cr) {
        cairo_save(cr);
        // Brings the picture's frame to 0.9 to 15.3 across and 7 to 18.2 down, the lower left of
        // the grid.
        cairo_translate(cr, -1.5, 3);
        cairo_scale(cr, 0.8, 0.8);
        glyph::picture(cr);
        cairo_restore(cr);
        cairo_save(cr);
        // Puts the wand at the upper right. Its large star now peaks at 2.8 * 0.8 - 3 = -0.76,
        // above the grid but within the margin glyphIcon leaves, which is about 2.3 units at 64
        // pixels.
        cairo_translate(cr, 5, -3);
        cairo_scale(cr, 0.8, 0.8);
        glyph::wand(cr);
        cairo_restore(cr);
    }, Colour{0, 0, 0}, false);
}

art::Raster borderedArrow(int w, int h)
{
    art::Canvas canvas(w, h);
    cairo_t* cr = canvas.cr();
    const double s = std::min(w, h);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.45);
    // The 2-pixel inset holds the outer half of the border: on 58 x 54 the border is 3.24 wide, so
    // 1.62 falls outside this path. A thicker border would need a larger inset.
    glyph::roundedRect(cr, 2, 2, w - 4, h - 4, s * 0.22);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_set_line_width(cr, s * 0.06);
    cairo_stroke(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, s * 0.09);
    // The shaft stops at 0.7 of the width, short of the head's tip at 0.72, so that its round cap
    // does not stick out beyond the tip.
    glyph::line(cr, w * 0.28, h / 2.0, w * 0.7, h / 2.0);
    cairo_move_to(cr, w * 0.52, h * 0.3);
    cairo_line_to(cr, w * 0.72, h / 2.0);
    cairo_line_to(cr, w * 0.52, h * 0.7);
    cairo_stroke(cr);
    return canvas.raster();
}

art::Raster crosshairs(int size)
{
    art::Canvas canvas(size, size);
    cairo_t* cr = canvas.cr();
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_set_line_width(cr, size * 0.025);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    const double a = size * 0.1, b = size * 0.9, arm = size * 0.2;
    for (int corner = 0; corner < 4; ++corner) {
        // The low bit of corner chooses left or right and the high bit top or bottom, and the arms
        // always turn inwards. At 256 pixels corner 2 is the lower left at (25.6, 230.4), with
        // arms to (76.8, 230.4) and (25.6, 179.2).
        const double x = corner % 2 ? b : a, y = corner / 2 ? b : a;
        const double dx = corner % 2 ? -arm : arm, dy = corner / 2 ? -arm : arm;
        cairo_move_to(cr, x + dx, y);
        cairo_line_to(cr, x, y);
        cairo_line_to(cr, x, y + dy);
        cairo_stroke(cr);
    }
    // The small plus in the middle, reaching a twentieth of the size each way.
    const double c = size / 2.0, t = size * 0.05;
    glyph::line(cr, c - t, c, c + t, c);
    glyph::line(cr, c, c - t, c, c + t);
    return art::withSoftOutline(canvas.raster(), size / 40, 0.45, 2.0);
}

// One output picture: the file name, extension included, and the function that draws it. Storing a
// function means that building the table draws nothing.
struct Icon {
    std::string name;
    std::function<art::Raster()> make;
};

// The table of icons to write. To add one, give a file name and something that returns a raster; g
// covers glyphs at the usual 60 pixels with a halo, and other sizes call glyphIcon or their own
// function.
std::vector<Icon> icons()
{
    // Takes a plain function pointer, so a lambda passed here must not capture anything.
    auto g = [](void (*f)(cairo_t*), Colour colour = white) {
        // Captures by value, because the returned function runs long after this call's parameters
        // are gone.
        return [f, colour] { return glyphIcon(60, f, colour); };
    };
    return {
        {"crosshairs.png", [] { return crosshairs(256); }},
        {"close_button.png", [] { return closeButton(64); }},
        {"sticker_grip.png", [] { return stickerGrip(64); }},
        {"Add Image-100.png", [] {
             return glyphIcon(100, [](cairo_t* cr) {
                 glyph::picture(cr);
                 // The badge comes second so that it can clear the picture's lower right corner
                 // around itself. The cleared circle reaches x = 24.3, slightly past the grid and
                 // into the margin.
                 glyph::plusBadge(cr, 18.5, 17.5, 4.6);
             });
         }},
        {"rgb.png", [] { return glyphIcon(60, glyph::colourWheel); }},
        {"gear.png", g(glyph::gear)},
        {"pause.png", g(glyph::pause)},
        {"resume.png", g(glyph::play)},
        {"camera.png", g(glyph::camera)},
        {"timer.png", g(glyph::stopwatch)},
        {"backgroundcolor.png", g([](cairo_t* cr) {
             // paintDrop only lays down the path, so it cannot be passed to g directly as the
             // self-drawing glyphs are; the fill has to be added.
             glyph::paintDrop(cr);
             cairo_fill(cr);
         })},
        {"backgroundgradient.png", g(glyph::gradientSwatch)},
        {"backgroundimage.png", g(glyph::picture)},
        {"backgroundeffect.png", g(glyph::wand)},
        {"stickers-hair.png", g(glyph::hair)},
        {"stickers-beards.png", g(glyph::moustache)},
        {"stickers-mouth.png", g(glyph::mouth)},
        {"stickers-glasses.png", g(glyph::glasses)},
        {"stickers-hats.png", g(glyph::hat)},
        {"stickers-other.png", g(glyph::starAndHeart)},
        {"photobutton.png", [] { return shutter(200, 0); }},
        {"videobutton.png", [] { return shutter(200, 1); }},
        {"timerbutton.png", [] { return shutter(200, 2); }},
        {"arrow_left.png", [] { return arrow(300, 60, -1, 0); }},
        {"arrow_right.png", [] { return arrow(300, 60, 1, 0); }},
        {"arrow_up.png", [] { return arrow(60, 300, 0, -1); }},
        {"arrow_down.png", [] { return arrow(60, 300, 0, 1); }},
        {"fader.png", g(glyph::fader)},
        {"fader-sel.png", g(glyph::fader, highlightYellow)},
        {"zoom.png", g(glyph::magnifier)},
        {"rabbit.png", g(glyph::rabbit)},
        {"brightness.png", g(glyph::sun)},
        {"contrast.png", g(glyph::contrast)},
        {"exposure.png", g(glyph::exposure)},
        {"sat02.png", g(glyph::saturation)},
        {"sat-sel.png", g(glyph::saturation, highlightYellow)},
        {"rotatesmall.png", g(glyph::rotateArrow)},
        {"fliphoriz.png", g(glyph::flipHorizontal)},
        {"flipvert.png", g(glyph::flipVertical)},
        {"rotate90.png", g(glyph::rotate90)},
        {"temperature.png", g(glyph::thermometer)},
        {"hue.png", g(glyph::hue)},
        {"hue-sel.png", g(glyph::hue, highlightYellow)},
        {"highlight.png", g(glyph::highlight)},
        {"shadow.png", g(glyph::shadow)},
        {"flash01.png", g(glyph::bolt)},
        {"flash02.png", g(glyph::boltOff)},
        {"flash03.png", g(glyph::boltAuto)},
        {"flash04.png", g(glyph::torch)},
        {"playbutton.png", [] { return playButton(144); }},
        // the album's bars and tiles
        {"bar_action.png", [] { return glyphIcon(44, shareBox); }},
        {"bar_trash.png", [] { return glyphIcon(44, trashCan); }},
        {"movie_badge.png", [] { return movieBadge(48, 32); }},
        {"tile_check.png", [] { return tileCheck(48); }},
        {"photo_placeholder_iPhone.png", [] { return photoPlaceholder(260); }},
        {"photo_placeholder_iPad.png", [] { return photoPlaceholder(240); }},
        {"apply_effects_icon.png", [] { return applyEffectsIcon(64); }},
        {"remove_photo.png", [] { return removePhotoButton(60); }},
        {"slide_arrow.png", [] { return slideArrow(120, 40); }},
        {"arrow-right-border.png", [] { return borderedArrow(58, 54); }},
        // the main screen's bars
        {"layers.png", g(glyph::layers)},
        {"frames.png", g(glyph::frames)},
        {"adjust.png", g(glyph::sliders)},
        {"crop.png", g(glyph::crop)},
        {"stickers.png", g(glyph::smiley)},
        {"voice.png", g(glyph::microphone)},
        {"backgrounds.png", g(glyph::backdrop)},
        {"vignette.png", g(glyph::vignette)},
        {"favorite.png", g(glyph::favourite)},
        {"cameraswap.png", g(glyph::cameraSwap)},
        {"aspect.png", g(glyph::aspect)},
        {"photolibrary.png", g(glyph::library)},
        {"video.png", g(glyph::movieCamera)},
        {"tiltshift.png", g(glyph::tiltShift)},
        {"blur-none.png", g(glyph::noBlur)},
        {"blur-band.png", g(glyph::bandBlur)},
        {"blur-circle.png", g(glyph::circleBlur)},
        {"back.png", g(glyph::back)},
        {"expand.png", g(glyph::expand)},
        {"gallery.png", g(glyph::gallery)},
        // the settings form
        {"checkmark.png", [] { return glyphIcon(60, glyph::checkmark, tintBlue, false); }},
        {"chevron.right.png", [] { return glyphIcon(60, glyph::chevronRight, valueGrey, false); }},
    };
}

// Writes the table's icons and then the application icon into the folder. An exception from
// drawing or writing is not caught here, so it ends the run at that file and leaves the rest
// unwritten.
int generate(const std::filesystem::path& folder)
{
    // Each picture is drawn just before it is written, so the rasters are not all held in memory
    // together.
    for (const Icon& icon : icons())
        art::writePng(folder / icon.name, icon.make());
    // The pixel size becomes part of the name, so each entry in sizes must be different or one
    // file would replace another.
    for (int size : app_icon::sizes)
        art::writePng(folder / ("app-icon-" + std::to_string(size) + ".png"), app_icon::draw(size));
    return 0;
}

} // namespace

int main(int argc, char** argv) { return art::runGenerator("gen-icons", generate, argc, argv); }
