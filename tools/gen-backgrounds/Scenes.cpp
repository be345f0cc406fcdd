/*
 * Computes background pictures from noise, sines and cairo shapes, with the random parts seeded by
 * constants. Scenes that take one size are meant to repeat as tiles: shade() turns a colour
 * function of u and v into pixels, and noise periods and sine phases are whole numbers so that
 * opposite edges meet. Scenes made of shapes draw them through wrapped() instead. The two that
 * take a width and a height are single views. Where grain() is used it comes last, on the finished
 * pixels.
 */
#include "Scenes.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "Canvas.h"
#include "Noise.h"
#include "Parallel.h"

namespace scenes {

using art::mix;
using art::PeriodicNoise;
using art::smoothstep;

namespace {

// Channels are fractions, with 1 as full brightness. Nothing here clamps them, so a scene has to
// keep its sums in range.
struct Rgb {
    double r, g, b;
};

Rgb lerp(const Rgb& a, const Rgb& b, double t) { return {mix(a.r, b.r, t), mix(a.g, b.g, t), mix(a.b, b.b, t)}; }
Rgb scale(const Rgb& a, double k) { return {a.r * k, a.g * k, a.b * k}; }

// Fills a square picture from a function of the tile coordinates u, v in [0, 1).
art::Raster shade(int size, const std::function<Rgb(double, double)>& f)
{
    // f is called from the row workers, so it may read shared data such as the noise but must not
    // change any.
    art::Raster out(size, size);
    art::parallelRows(size, [&](int y) {
        for (int x = 0; x < size; ++x) {
            // Dividing by size, not size - 1, puts the last column one step short of 1. The next
            // tile's first column is that step, so no column shows twice at the seam.
            const Rgb c = f(static_cast<double>(x) / size, static_cast<double>(y) / size);
            out.set(x, y, c.r, c.g, c.b);
        }
    });
    return out;
}

// Film grain that keeps the tile: a hash per pixel position, which repeats with the picture.
void grain(art::Raster& image, double amount, std::uint32_t seed)
{
    const PeriodicNoise n(seed);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            // For a hash from 0 to 1 the offset is at most half of amount either way: 0.02 gives
            // about 2.5 of 255 levels. The three channels share it, so brightness changes and the
            // tint hardly does.
            const double g = (n.hash(x, y, 7) - 0.5) * amount;
            std::uint8_t* p = image.at(x, y);
            for (int c = 0; c < 3; ++c) p[c] = art::toByte(p[c] / 255.0 + g);
        }
}

// Draws a shape at its place and at the eight wrapped copies, so that it tiles.
void wrapped(int size, double x, double y, const std::function<void(double, double)>& draw)
{
    // A disc of radius 50 at x = 1000 in a picture of 1024 runs 26 pixels over the right edge; its
    // copy at -24 paints those 26 on the left. The callback runs nine times, so its random values
    // must be drawn beforehand or the copies won't match.
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) draw(x + dx * size, y + dy * size);
}

} // namespace

art::Raster sky(int size)
{
    const PeriodicNoise n(101);
    auto out = shade(size, [&](double u, double v) {
        const double cloud = n.fractal(u, v, 4, 7, 0.55);
        // Pushing u sideways by slow noise drags the wisps out of shape. The push itself has
        // period 4 over u * 4, so it is equal at both edges and the tile holds.
        const double wisps = n.fractal(u + 0.3 * n.value(u * 4, v * 4, 4), v, 8, 5);
        // Up to 0.45 the sky is plain blue and from 0.75 plain cloud; a mix of 0.6 is halfway.
        const double c = smoothstep(0.45, 0.75, 0.7 * cloud + 0.3 * wisps);
        const Rgb blue = lerp({0.25, 0.5, 0.88}, {0.45, 0.68, 0.95}, n.fractal(u, v, 2, 3));
        // Thin cloud is greyer and dense cloud white, which gives the clouds some depth.
        const Rgb white = lerp({0.78, 0.8, 0.86}, {1, 1, 1}, smoothstep(0.5, 0.9, cloud));
        return lerp(blue, white, c);
    });
    grain(out, 0.015, 1);
    return out;
}

art::Raster nebula(int size)
{
    const PeriodicNoise n(202);
    auto out = shade(size, [&](double u, double v) {
        const double gas = n.fractal(u, v, 3, 7, 0.6);
        const double veil = n.fractal(u, v, 6, 6, 0.5);
        const double hue = n.fractal(u, v, 2, 3);
        const Rgb a = lerp({0.55, 0.1, 0.45}, {0.1, 0.35, 0.6}, hue);
        Rgb c = lerp({0.01, 0.01, 0.04}, a, std::pow(smoothstep(0.35, 0.8, gas), 1.5));
        // The product asks for both fields to be high: 0.5 and 0.5 give 0.4 and no glow, 0.7 and
        // 0.7 give 0.78 and a strong one.
        c = lerp(c, {0.95, 0.6, 0.4}, 0.35 * std::pow(smoothstep(0.55, 0.85, veil * gas * 1.6), 2.0));
        // Stars: rare bright lattice points with a soft core.
        const double cell = 96;
        const double px = u * cell, py = v * cell;
        const int ix = static_cast<int>(px), iy = static_cast<int>(py);
        const double h = n.hash(ix, iy, 5);
        if (h > 0.55) {
            // A star stays between 0.2 and 0.8 of its lattice cell. Only the pixel's own cell is
            // looked at, so a star nearer the border would be cut off there.
            const double sx = ix + 0.2 + 0.6 * n.hash(ix, iy, 6), sy = iy + 0.2 + 0.6 * n.hash(ix, iy, 7);
            // Turned from lattice units into pixels, so a star keeps its size in pixels whatever
            // the size of the picture.
            const double d = std::hypot(px - sx, py - sy) * size / cell;
            // h sets both width and peak: just over 0.55 the peak is about 0.1, towards 1 it nears
            // full white with a wider core.
            const double b = std::exp(-d * d / (0.6 + 2.5 * (h - 0.55))) * (h - 0.5) * 2;
            c = lerp(c, {1, 1, 1}, std::min(1.0, b));
        }
        return c;
    });
    return out;
}

art::Raster woodPlanks(int size)
{
    const PeriodicNoise n(303);
    const int planks = 8;
    auto out = shade(size, [&](double u, double v) {
        // v = 0.3 is 2.4 planks down: plank 2, at 0.4 of its width.
        const int plank = static_cast<int>(v * planks);
        const double within = v * planks - plank;
        // Each plank is shifted along its length and has its own tint; butt joints repeat per tile.
        const double shift = n.hash(plank, 0, 1);
        // Moving u by a whole tile changes nothing after fmod, so the shift doesn't break the
        // repeat.
        const double uu = std::fmod(u + shift, 1.0);
        // Noise runs slowly along the plank and fast across it, six steps to a plank. The second
        // period, 48, is the number of steps in the tile and must follow the factor on v.
        const double rings = n.value(uu * 2, v * planks * 6, 2, planks * 6) * 10 + n.fractal(uu, v, 4, 4) * 3;
        // Each whole unit of rings is one dark and light line, so the factors 10 and 3 above set
        // how many lines there are.
        const double grainLines = 0.5 + 0.5 * std::sin(rings * 2 * M_PI);
        const double tint = n.hash(plank, 1, 2);
        Rgb c = lerp({0.52, 0.32, 0.17}, {0.68, 0.46, 0.26}, tint);
        c = scale(c, 0.82 + 0.18 * grainLines);
        // Falls to 0 at both long edges of a plank, where 0.45 of the colour is left.
        const double seam = smoothstep(0.0, 0.012, within) * smoothstep(1.0, 0.988, within);
        const double joint = smoothstep(0.0, 0.003, std::fabs(std::fmod(uu + 1.0, 0.5) - 0.25) - 0.247);
        return scale(c, 0.45 + 0.55 * seam * (0.4 + 0.6 * joint));
    });
    grain(out, 0.02, 3);
    return out;
}

art::Raster marble(int size)
{
    const PeriodicNoise n(404);
    return shade(size, [&](double u, double v) {
        // Ridged turbulence bends the veins; the phase runs diagonally with integer periods, so
        // the tile still wraps.
        double turb = 0, w = 0.5;
        // Folding the noise about 0.5 makes creases where it crosses the middle. Five layers
        // double the frequency and halve the weight, and the period p grows with the factor so
        // that each layer wraps.
        for (int o = 0, p = 2; o < 5; ++o, p *= 2, w *= 0.5) turb += w * std::fabs(n.value(u * p, v * p, p) - 0.5) * 2;
        const double vein = 0.5 + 0.5 * std::sin(2 * M_PI * (u + 2 * v) + 7.0 * turb);
        const double fine = 0.5 + 0.5 * std::sin(2 * M_PI * (3 * u - v) + 6.0 * n.fractal(u, v, 4, 5));
        Rgb c = lerp({0.94, 0.93, 0.91}, {0.84, 0.85, 0.88}, n.fractal(u, v, 2, 4));
        // Only where the sine is above 0.8 does vein pass 0.9, so the bands shrink to narrow
        // veins; the power thins their edges further.
        c = lerp(c, {0.38, 0.4, 0.46}, std::pow(smoothstep(0.9, 1.0, vein), 1.5) * 0.7);
        c = lerp(c, {0.6, 0.61, 0.66}, smoothstep(0.96, 1.0, fine) * 0.45);
        return c;
    });
}

art::Raster brick(int size)
{
    const PeriodicNoise n(505);
    const int rows = 16, columns = 8;
    auto out = shade(size, [&](double u, double v) {
        const int row = static_cast<int>(v * rows);
        // Odd rows move by half a brick. The number of rows must stay even, or two rows with the
        // same shift would meet where tiles join.
        const double bu = u * columns + (row % 2) * 0.5;
        const int col = static_cast<int>(std::floor(bu));
        const double fx = bu - col, fy = v * rows - row;
        // A brick is twice as wide as it is high, so the fraction across is half the one down.
        // Both come to the same width: 0.035 / 8 = 0.07 / 16 of the picture.
        const double mortarX = 0.035, mortarY = 0.07;
        const double inBrick = smoothstep(0, mortarX, fx) * smoothstep(1, 1 - mortarX, fx) * smoothstep(0, mortarY, fy) *
                               smoothstep(1, 1 - mortarY, fy);
        // The half brick at the right end of an odd row has col 8. Wrapped to 0 it takes the tint
        // of its other half at the left edge.
        const double tint = n.hash(art::wrap(col, columns), row, 9);
        const double rough = n.fractal(u, v, 32, 4);
        Rgb b = lerp({0.55, 0.22, 0.15}, {0.72, 0.36, 0.24}, tint);
        b = scale(b, 0.85 + 0.3 * (rough - 0.5));
        const Rgb mortar = scale({0.72, 0.7, 0.66}, 0.9 + 0.2 * rough);
        return lerp(mortar, b, inBrick);
    });
    grain(out, 0.025, 5);
    return out;
}

art::Raster ceramicTiles(int size)
{
    const PeriodicNoise n(606);
    const int tiles = 8;
    return shade(size, [&](double u, double v) {
        const double fx = u * tiles - std::floor(u * tiles), fy = v * tiles - std::floor(v * tiles);
        // Distance to the nearest side: below 0.015 is grout fading out, from there to 0.06 the
        // bevel, beyond it the flat face.
        const double edge = std::min({fx, fy, 1 - fx, 1 - fy});
        const double bevel = smoothstep(0.015, 0.06, edge);
        const double grout = smoothstep(0.0, 0.015, edge);
        const double glaze = n.fractal(u, v, 16, 3);
        // A quiet four-petal motif in each tile.
        const double ax = fx - 0.5, ay = fy - 0.5;
        const double r = std::hypot(ax, ay), a = std::atan2(ay, ax);
        // The radius |cos 2a| has four lobes along the axes. They reach at most 0.28 from the
        // centre, well inside the half width of 0.5.
        const double petal = smoothstep(0.02, 0.0, r - 0.28 * std::fabs(std::cos(2 * a)));
        Rgb c = lerp({0.86, 0.9, 0.92}, {0.93, 0.95, 0.96}, glaze);
        c = lerp(c, {0.22, 0.45, 0.62}, petal * 0.85);
        // The flat face keeps its full colour and the bevel drops to 0.88. In the upper left
        // quarter the bevel gets 0.06 back, as if lit from there.
        c = scale(c, 0.88 + 0.12 * bevel + 0.06 * (fy < 0.5 && fx < 0.5 ? 1 : 0) * (1 - bevel));
        return lerp({0.55, 0.56, 0.55}, c, grout);
    });
}

art::Raster caustics(int size)
{
    const PeriodicNoise n(707);
    return shade(size, [&](double u, double v) {
        // Bends the straight cell borders by up to 0.02 of the tile, with noise that wraps like
        // the rest.
        const double wu = u + 0.04 * (n.fractal(u, v, 3, 3) - 0.5);
        const double wv = v + 0.04 * (n.fractal(u + 0.5, v, 3, 3) - 0.5);
        const double e1 = n.cellBorder(wu, wv, 10);
        const double e2 = n.cellBorder(wu + 0.37, wv + 0.21, 14);
        // Light is strongest on a border, where the distance is 0, and dies off quickly. The two
        // nets can add up to 1.2, hence the limit of 1 in the mix below.
        const double light = std::exp(-e1 * 14) * 0.75 + std::exp(-e2 * 18) * 0.45;
        const Rgb deep = lerp({0.02, 0.3, 0.45}, {0.05, 0.45, 0.6}, n.fractal(u, v, 2, 3));
        return lerp(deep, {0.75, 0.95, 1.0}, std::min(1.0, light));
    });
}

art::Raster bokeh(int size)
{
    const PeriodicNoise n(808);
    art::Raster base = shade(size, [&](double u, double v) {
        return lerp({0.03, 0.02, 0.08}, {0.12, 0.06, 0.18}, n.fractal(u, v, 2, 4));
    });
    art::Canvas canvas(size, size);
    cairo_t* cr = canvas.cr();
    canvas.paintRaster(base, 0, 0, size, size);
    art::Rng rng(808);
    const Rgb palette[] = {{1.0, 0.75, 0.35}, {1.0, 0.5, 0.6}, {0.5, 0.75, 1.0}, {0.95, 0.9, 0.6}, {0.6, 1.0, 0.8}};
    // Set after the base is painted and left on for the discs: where they overlap, their light
    // adds up and doesn't cover.
    cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
    for (int i = 0; i < 140; ++i) {
        const double x = rng.uniform() * size, y = rng.uniform() * size;
        const double r = size * rng.range(0.015, 0.07);
        // The bound has to match the length of the palette.
        const Rgb c = palette[rng.below(5)];
        const double a = rng.range(0.12, 0.4);
        wrapped(size, x, y, [&](double px, double py) {
            cairo_pattern_t* disc = cairo_pattern_create_radial(px, py, 0, px, py, r);
            cairo_pattern_add_color_stop_rgba(disc, 0.0, c.r, c.g, c.b, a * 0.7);
            // Stronger at 85 percent of the radius than in the middle, then down to nothing: a
            // bright rim with a soft edge, like a lens blur.
            cairo_pattern_add_color_stop_rgba(disc, 0.85, c.r, c.g, c.b, a);
            cairo_pattern_add_color_stop_rgba(disc, 1.0, c.r, c.g, c.b, 0);
            cairo_set_source(cr, disc);
            cairo_arc(cr, px, py, r, 0, 2 * M_PI);
            cairo_fill(cr);
            // The context holds its own reference to the source, so ours is released here. The
            // loop makes 140 x 9 patterns, which would otherwise pile up.
            cairo_pattern_destroy(disc);
        });
    }
    return canvas.raster();
}

art::Raster linen(int size)
{
    const PeriodicNoise n(909);
    const int threads = 256;
    return shade(size, [&](double u, double v) {
        // Coarse along one axis and fine along the other gives long threads; weft swaps the two.
        // Periods are passed in the same order as the factors.
        const double warp = n.value(u * 16, v * threads, 16, threads);
        const double weft = n.value(u * threads, v * 16, threads, 16);
        const double weave = 0.5 + 0.25 * std::sin(u * threads * 2 * M_PI) * std::sin(v * threads * 2 * M_PI);
        const double t = 0.5 * warp + 0.5 * weft;
        // The contrast is kept very low: t moves k by 0.02 either way and weave by 0.005, so k
        // runs from about 0.905 to 0.955.
        const double k = 0.93 + 0.04 * (t - 0.5) + 0.02 * (weave - 0.5);
        return Rgb{0.9 * k, 0.88 * k, 0.84 * k};
    });
}

art::Raster grass(int size)
{
    const PeriodicNoise n(1010);
    auto out = shade(size, [&](double u, double v) {
        // Blades: fine streaks along y, bent by a slow field.
        const double bend = 0.03 * (n.fractal(u, v, 4, 3) - 0.5);
        // With 256 steps across and 8 down, a streak is 32 times as long as it is wide. The second
        // layer has the same shape at half the size and bends the other way, so the blades cross.
        const double blades = n.value((u + bend) * 256, v * 8, 256, 8);
        const double blades2 = n.value((u - bend) * 512, v * 16, 512, 16);
        const double patch = n.fractal(u, v, 4, 5);
        Rgb c = lerp({0.12, 0.32, 0.08}, {0.35, 0.6, 0.15}, 0.6 * blades + 0.4 * blades2);
        c = lerp(c, {0.55, 0.62, 0.25}, 0.3 * smoothstep(0.6, 0.8, patch));
        return scale(c, 0.7 + 0.5 * std::pow(blades2, 1.5));
    });
    grain(out, 0.02, 10);
    return out;
}

art::Raster sand(int size)
{
    const PeriodicNoise n(1111);
    auto out = shade(size, [&](double u, double v) {
        const double dune = std::sin(2 * M_PI * (3 * v + u + 0.6 * n.fractal(u, v, 2, 4)));
        // Same slope as the dunes, 24 to 8 like 3 to 1, but eight times finer. Whole factors on u
        // and v let both wave patterns wrap.
        const double ripples = std::sin(2 * M_PI * (24 * v + 8 * u + 2.0 * n.fractal(u, v, 8, 3)));
        // Takes the place of grain() here, and scales the colour instead of adding to it.
        const double speck = n.hash(static_cast<int>(u * size), static_cast<int>(v * size), 3);
        Rgb c = lerp({0.78, 0.66, 0.47}, {0.9, 0.8, 0.6}, 0.5 + 0.3 * dune);
        c = scale(c, 0.94 + 0.05 * ripples + 0.08 * (speck - 0.5));
        return c;
    });
    return out;
}

art::Raster denim(int size)
{
    const PeriodicNoise n(1212);
    const int threads = 256;
    auto out = shade(size, [&](double u, double v) {
        // Twill: diagonal ribs, with white weft showing between indigo warp.
        const double rib = 0.5 + 0.5 * std::sin(2 * M_PI * (u + v) * threads / 2);
        const double slub = n.value(u * 8, v * threads, 8, threads);
        const double fade = n.fractal(u, v, 3, 5);
        Rgb c = lerp({0.12, 0.18, 0.35}, {0.22, 0.32, 0.52}, 0.3 * slub + 0.7 * fade);
        c = lerp(c, {0.75, 0.78, 0.82}, 0.22 * (1 - rib) * (0.5 + slub));
        return c;
    });
    grain(out, 0.03, 12);
    return out;
}

art::Raster confetti(int size)
{
    art::Canvas canvas(size, size);
    cairo_t* cr = canvas.cr();
    cairo_set_source_rgb(cr, 0.98, 0.97, 0.95);
    cairo_paint(cr);
    art::Rng rng(1313);
    const Rgb palette[] = {{0.93, 0.26, 0.36}, {0.99, 0.74, 0.18}, {0.22, 0.67, 0.9}, {0.3, 0.78, 0.45}, {0.6, 0.4, 0.85},
                           {1.0, 0.5, 0.2}};
    // The random values are drawn in a fixed order from one generator, so an added or moved draw
    // changes the pieces that follow.
    for (int i = 0; i < 420; ++i) {
        const double x = rng.uniform() * size, y = rng.uniform() * size;
        const double angle = rng.uniform() * M_PI;
        const int kind = rng.below(3);
        const double s = size * rng.range(0.008, 0.02);
        const Rgb c = palette[rng.below(6)];
        wrapped(size, x, y, [&](double px, double py) {
            cairo_save(cr);
            // Moved first and then turned, so each piece spins about its own centre. The save and
            // restore keep that from adding up over the copies.
            cairo_translate(cr, px, py);
            cairo_rotate(cr, angle);
            cairo_set_source_rgb(cr, c.r, c.g, c.b);
            // A strip three times as long as wide, else a dot, else a triangle, all sized by s.
            if (kind == 0) cairo_rectangle(cr, -s * 1.5, -s * 0.5, s * 3, s);
            else if (kind == 1) cairo_arc(cr, 0, 0, s * 0.8, 0, 2 * M_PI);
            else {
                cairo_move_to(cr, 0, -s);
                cairo_line_to(cr, s, s);
                cairo_line_to(cr, -s, s);
                cairo_close_path(cr);
            }
            cairo_fill(cr);
            cairo_restore(cr);
        });
    }
    return canvas.raster();
}

art::Raster sunsetShore(int width, int height)
{
    const PeriodicNoise n(1414);
    art::Raster out(width, height);
    const double horizon = 0.58;
    art::parallelRows(height, [&](int y) {
        for (int x = 0; x < width; ++x) {
            const double u = static_cast<double>(x) / width, v = static_cast<double>(y) / height;
            Rgb c;
            const double sunX = 0.5, sunY = horizon - 0.06;
            const double aspect = static_cast<double>(height) / width;
            // Scaling v by the aspect measures both axes in picture widths, so the sun is round.
            // At 1600 x 900 its centre is 54 pixels above the horizon and its radius about 128, so
            // the lower part is hidden by the sea.
            const double dSun = std::hypot(u - sunX, (v - sunY) * aspect);
            if (v < horizon) {
                const double t = v / horizon;
                c = lerp(lerp({0.16, 0.14, 0.38}, {0.85, 0.38, 0.42}, smoothstep(0.0, 0.75, t)), {1.0, 0.72, 0.35},
                         smoothstep(0.7, 1.0, t));
                // The factor 4 on v flattens the clouds into bands, and the second ramp fades them
                // out towards the top of the sky.
                const double clouds = smoothstep(0.55, 0.75, n.fractal(u, v * 4, 3, 5)) * smoothstep(0.1, 0.5, t);
                c = lerp(c, scale({0.55, 0.25, 0.4}, 1.0), clouds * 0.5);
                c = lerp(c, {1.0, 0.95, 0.8}, smoothstep(0.09, 0.07, dSun));
                c = lerp(c, {1.0, 0.85, 0.55}, 0.5 * std::exp(-dSun * 8));
            } else {
                // Starts again at 0 on the horizon and reaches 1 at the bottom edge; sea up to
                // 0.55, sand after it.
                const double t = (v - horizon) / (1 - horizon);
                const double sandStart = 0.55;
                if (t < sandStart) {
                    Rgb sea = lerp({0.55, 0.3, 0.38}, {0.12, 0.18, 0.35}, smoothstep(0, sandStart, t));
                    const double glitter = n.value(u * 60, t * 300, 60, 300);
                    // The sun's track widens towards the viewer: it falls to 1/e at 0.06 from the
                    // middle by the horizon and at 0.17 by the shore.
                    const double path = std::exp(-std::pow((u - sunX) * 5 / (0.3 + t), 2.0));
                    sea = lerp(sea, {1.0, 0.8, 0.5}, path * std::pow(glitter, 3.0) * 0.9);
                    // The foam line wavers between t = 0.51 and 0.53 and fades over 0.02 on either
                    // side, so it ends by the sand at 0.55.
                    const double foam = smoothstep(0.02, 0.0, std::fabs(t - sandStart + 0.02 + 0.02 * n.value(u * 20, 0, 20)));
                    c = lerp(sea, {0.95, 0.9, 0.9}, foam * 0.8);
                } else {
                    const double s = (t - sandStart) / (1 - sandStart);
                    c = lerp({0.55, 0.38, 0.35}, {0.75, 0.55, 0.42}, s);
                    c = scale(c, 0.93 + 0.1 * n.fractal(u, v, 8, 4));
                }
            }
            out.set(x, y, c.r, c.g, c.b);
        }
    });
    grain(out, 0.02, 14);
    return out;
}

art::Raster nightSkyline(int width, int height)
{
    const PeriodicNoise n(1515);
    art::Canvas canvas(width, height);
    cairo_t* cr = canvas.cr();
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, height);
    cairo_pattern_add_color_stop_rgb(sky, 0, 0.02, 0.03, 0.1);
    cairo_pattern_add_color_stop_rgb(sky, 0.55, 0.1, 0.12, 0.3);
    cairo_pattern_add_color_stop_rgb(sky, 0.72, 0.35, 0.22, 0.4);
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    cairo_pattern_destroy(sky);
    art::Rng rng(1515);
    for (int i = 0; i < 260; ++i) {
        const double a = rng.range(0.3, 1.0);
        cairo_set_source_rgba(cr, 1, 1, 1, a);
        cairo_arc(cr, rng.uniform() * width, rng.uniform() * height * 0.5, rng.range(0.6, 2.2), 0, 2 * M_PI);
        cairo_fill(cr);
    }
    cairo_set_source_rgba(cr, 0.98, 0.96, 0.85, 1);
    cairo_arc(cr, width * 0.75, height * 0.16, width * 0.06, 0, 2 * M_PI);
    cairo_fill(cr);
    // Two rows of towers with lit windows; the nearer row is darker and taller.
    for (int layer = 0; layer < 2; ++layer) {
        const double base = height * (layer == 0 ? 0.78 : 0.86);
        // Begins a little outside the picture, so the first tower may be cut by the edge.
        double x = -rng.range(0, 40);
        while (x < width) {
            const double w = rng.range(0.07, 0.16) * width;
            const double h = rng.range(0.12, layer == 0 ? 0.3 : 0.42) * height;
            const double shade = layer == 0 ? 0.1 : 0.05;
            cairo_set_source_rgb(cr, shade, shade * 1.1, shade * 1.8);
            // The height runs from the roof to the bottom of the picture, so base only sets how
            // high the roofs lie.
            cairo_rectangle(cr, x, base - h, w, height - base + h);
            cairo_fill(cr);
            for (double wy = base - h + 12; wy < height - 10; wy += 22)
                for (double wx = x + 8; wx < x + w - 12; wx += 18)
                    if (rng.uniform() < 0.35) {
                        const double warm = rng.uniform();
                        cairo_set_source_rgba(cr, 1.0, 0.8 + 0.15 * warm, 0.45 + 0.3 * warm, layer == 0 ? 0.6 : 0.9);
                        cairo_rectangle(cr, wx, wy, 8, 11);
                        cairo_fill(cr);
                    }
            // A tower is at least 0.07 of the width, so x moves on and the loop ends.
            x += w + rng.range(0, 0.02) * width;
        }
    }
    art::Raster out = canvas.raster();
    grain(out, 0.02, 15);
    (void)n;
    return out;
}

} // namespace scenes
