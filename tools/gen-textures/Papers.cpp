/*
 * Makes paper and canvas textures by calculation. The pencil, charcoal and weave surfaces are grey
 * values computed pixel by pixel from periodic noise, with positions as fractions of the size and
 * whole-number frequencies, so that opposite edges meet. The other pictures are drawn with cairo
 * and read back as pixels. The two coloured papers finish with a pass that changes those pixels in
 * place, so the grain also covers the printed lines and stains. Seeds are fixed or come from the
 * caller.
 */
#include "Papers.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "Canvas.h"
#include "Noise.h"

namespace papers {

using art::PeriodicNoise;

art::GreyRaster pencilPaper(int size)
{
    const PeriodicNoise noise(11);
    art::GreyRaster out(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const double u = static_cast<double>(x) / size, v = static_cast<double>(y) / size;
            // Grain along the diagonal: an integer shear keeps the torus, so the tile still wraps.
            const double s = u + v;
            // The noise changes slowly along s and quickly across it, which stretches it into
            // streaks. One tile width raises s * 6 by 6 and lowers (v - u) * 160 by 160, exactly
            // one period each; a scale and its period must therefore change together.
            const double streak = noise.value(s * 6, (v - u) * 160, 6, 160) * 0.6 + noise.value(s * 12, (v - u) * 320, 12, 320) * 0.4;
            const double tooth = noise.fractal(u, v, 32, 4);
            // Cubing keeps middling streaks faint and lets strong ones stand out: a streak of 0.5
            // darkens by 0.02, and one of 1 by 0.16.
            const double value = 0.88 - 0.16 * std::pow(streak, 3.0) - 0.06 * (tooth - 0.5) - 0.02;
            out.set(x, y, value);
        }
    return out;
}

art::GreyRaster charcoalPaper(int size)
{
    const PeriodicNoise noise(23);
    art::GreyRaster out(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const double u = static_cast<double>(x) / size, v = static_cast<double>(y) / size;
            const double rough = noise.fractal(u, v, 8, 6, 0.6);
            const double cells = noise.cellular(u, v, 48);
            // The second noise varies the pits by area: where it is 0.45 or less they keep only
            // 0.3 of their depth, so the surface doesn't look evenly punched.
            const double pit = art::smoothstep(0.22, 0.05, cells) * (noise.value(u * 16, v * 16, 16) > 0.45 ? 1.0 : 0.3);
            // Roughness is centred on 0.5, so it lightens as much as it darkens around 0.80, while
            // pits only darken.
            out.set(x, y, 0.80 + 0.25 * (rough - 0.5) - 0.35 * pit);
        }
    return out;
}

art::GreyRaster canvasWeave(int size, double mean, std::uint32_t seed)
{
    const PeriodicNoise noise(seed);
    // A thread is about 8 pixels wide; size 512 gives 64 threads. The count should be even, or the
    // over-under pattern repeats itself at the seam, and size must be at least 8 to have any
    // thread.
    const int threads = size / 8;
    art::GreyRaster out(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const double u = static_cast<double>(x) / size, v = static_cast<double>(y) / size;
            const double tx = u * threads, ty = v * threads;
            const int cx = static_cast<int>(tx), cy = static_cast<int>(ty);
            // Parity gives a chequerboard of crossings, with the vertical thread on top in one and
            // the horizontal in the next.
            const bool warpOnTop = (cx + cy) % 2 == 0;
            // Swapping the two fractions lets one formula shade both directions.
            const double along = warpOnTop ? ty - cy : tx - cx;
            const double across = warpOnTop ? tx - cx : ty - cy;
            // Brightness is 0 at the thread's sides and highest along its middle. It also dips to
            // 0.75 at the ends of each crossing, where the thread goes under its neighbour.
            const double thread = std::sin(M_PI * across) * (0.75 + 0.25 * std::sin(M_PI * along));
            // Scales and periods swap together, so both axes still complete whole periods across
            // the tile.
            const double slub = noise.value(warpOnTop ? u * 8 : u * threads, warpOnTop ? v * threads : v * 8,
                                            warpOnTop ? 8 : threads, warpOnTop ? threads : 8);
            const double grain = noise.fractal(u, v, 16, 4);
            // Every term is a share of mean, so light and dark canvases have the same relative
            // contrast. The thread averages about 0.58, so subtracting 0.6 keeps the overall
            // brightness near mean.
            out.set(x, y, mean + 0.22 * mean * (thread - 0.6) + 0.1 * mean * (slub - 0.5) + 0.08 * mean * (grain - 0.5));
        }
    return out;
}

namespace {

// Adds grain directly to the finished picture, so it has to be the last step. The noise is sampled
// by fractions of the width and height, so it stretches with a picture that isn't square.
void addFibres(art::Raster& image, std::uint32_t seed, double strength)
{
    const PeriodicNoise noise(seed);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const double u = static_cast<double>(x) / image.width, v = static_cast<double>(y) / image.height;
            const double f = noise.fractal(u, v, 24, 5) - 0.5;
            // Only the top of the noise range makes a dark fleck. At strength 0.03 it takes off
            // 0.08 * 0.03 * 6 = 0.0144, or almost 4 of 255 levels.
            const double fleck = noise.value(u * 400, v * 700, 400, 700) > 0.97 ? -0.08 : 0.0;
            std::uint8_t* p = image.at(x, y);
            // The same amount goes to all three colours, which shifts brightness rather than hue;
            // the fourth byte, alpha, is left alone.
            for (int c = 0; c < 3; ++c)
                p[c] = art::toByte(p[c] / 255.0 + strength * f + fleck * strength * 6);
        }
}

} // namespace

art::Raster linedPaper(int width, int height)
{
    art::Canvas canvas(width, height);
    cairo_t* cr = canvas.cr();
    cairo_set_source_rgb(cr, 0.985, 0.975, 0.94);
    cairo_paint(cr);
    const double rule = height / 30.0;
    cairo_set_line_width(cr, height / 800.0);
    cairo_set_source_rgba(cr, 0.45, 0.62, 0.85, 0.75);
    // A height of 1200 gives rules 40 pixels apart, the first at 128. The loop stops half a rule
    // before the bottom, so no line touches the edge.
    for (double y = rule * 3.2; y < height - rule * 0.5; y += rule) {
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, width, y);
    }
    cairo_stroke(cr);
    cairo_set_source_rgba(cr, 0.88, 0.35, 0.38, 0.8);
    cairo_set_line_width(cr, height / 600.0);
    cairo_move_to(cr, width * 0.15, 0);
    cairo_line_to(cr, width * 0.15, height);
    cairo_stroke(cr);
    art::Raster out = canvas.raster();
    addFibres(out, 31, 0.03);
    return out;
}

art::Raster grungePaper(int width, int height)
{
    const PeriodicNoise noise(47);
    art::Rng rng(47);
    art::Raster out(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const double u = static_cast<double>(x) / width, v = static_cast<double>(y) / height;
            const double stain = art::smoothstep(0.45, 0.8, noise.fractal(u, v * 1.78, 3, 6, 0.55));
            const double blotch = noise.fractal(u * 2, v * 3.5, 4, 5);
            // Distance to the nearest border as a fraction of the page, 0 at the edge and 0.5 at
            // the centre.
            const double edge = std::min({u, v, 1 - u, 1 - v});
            const double vignette = art::smoothstep(0.0, 0.18, edge);
            double base = 0.86 - 0.10 * stain - 0.06 * (blotch - 0.5);
            // The border keeps 78% of its brightness and the darkening is gone 0.18 of the way in:
            // a base of 0.86 becomes 0.67 at the very edge.
            base = base * (0.78 + 0.22 * vignette);
            out.set(x, y, base * 1.0, base * 0.95, base * 0.84);
        }
    // Creases: long faint folds, light on one side and dark on the other.
    art::Canvas canvas(width, height);
    cairo_t* cr = canvas.cr();
    // The computed page goes onto the canvas first, because the creases and rings are translucent
    // and need it beneath them.
    canvas.paintRaster(out, 0, 0, width, height);
    for (int i = 0; i < 7; ++i) {
        const double x0 = rng.range(-0.2, 1.2) * width, y0 = rng.range(0, 1) * height;
        // Half a turn is enough, as a line looks the same in both directions.
        const double angle = rng.range(0, M_PI);
        const double len = rng.range(0.5, 1.4) * height;
        const double dx = std::cos(angle) * len, dy = std::sin(angle) * len;
        cairo_set_line_width(cr, width / 300.0);
        cairo_set_source_rgba(cr, 0.25, 0.2, 0.15, 0.18);
        cairo_move_to(cr, x0, y0);
        cairo_line_to(cr, x0 + dx, y0 + dy);
        cairo_stroke(cr);
        cairo_set_source_rgba(cr, 1, 1, 0.95, 0.22);
        // The pale line is the dark one moved by 2.5 pixels each way, which makes the pair look
        // like a raised fold.
        cairo_move_to(cr, x0 + 2.5, y0 + 2.5);
        cairo_line_to(cr, x0 + dx + 2.5, y0 + dy + 2.5);
        cairo_stroke(cr);
    }
    // Coffee rings.
    for (int i = 0; i < 2; ++i) {
        cairo_set_source_rgba(cr, 0.45, 0.32, 0.18, 0.12);
        cairo_set_line_width(cr, width / 90.0);
        cairo_arc(cr, rng.range(0.2, 0.8) * width, rng.range(0.2, 0.8) * height, rng.range(0.12, 0.2) * width, 0, 2 * M_PI);
        cairo_stroke(cr);
    }
    art::Raster result = canvas.raster();
    addFibres(result, 53, 0.025);
    return result;
}

// Draws a strip of eight 128-pixel cells, from blank paper to dense cross-hatching, and returns it
// as grey.
art::GreyRaster tonalCells()
{
    const int cell = 128;
    art::Canvas canvas(cell * 8, cell);
    cairo_t* cr = canvas.cr();
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    // Per cell: the hatch directions it adds, with periods that divide the cell so it tiles.
    struct Hatch {
        int dx, dy;  // direction: (1,1) 45°, (1,-1) -45°, (1,0) horizontal, (0,1) vertical
        int period;
        double width;
    };
    // Diagonal periods are measured along the axes, so the real gap is smaller: 32 gives 32 /
    // 1.414 = 22.6 pixels, and a 1.4 line covers about 6% of the cell.
    const std::vector<std::vector<Hatch>> cells = {
        {},
        {{1, 1, 32, 1.4}},
        {{1, 1, 16, 1.6}},
        {{1, 1, 16, 2.2}, {1, -1, 32, 1.4}},
        {{1, 1, 16, 2.6}, {1, -1, 16, 1.8}},
        {{1, 1, 16, 3.0}, {1, -1, 16, 2.4}, {1, 0, 16, 1.6}},
        {{1, 1, 8, 2.6}, {1, -1, 16, 3.0}, {1, 0, 16, 2.4}, {0, 1, 16, 1.8}},
        {{1, 1, 8, 2.6}, {1, -1, 8, 2.4}, {1, 0, 8, 2.0}, {0, 1, 8, 2.0}},
    };
    for (int c = 0; c < 8; ++c) {
        cairo_save(cr);
        cairo_rectangle(cr, c * cell, 0, cell, cell);
        // Diagonals are drawn longer than the cell, and without the clip they would run into the
        // neighbours.
        cairo_clip(cr);
        cairo_translate(cr, c * cell, 0);
        for (const Hatch& h : cells[c]) {
            cairo_set_line_width(cr, h.width);
            if (h.dx != 0 && h.dy != 0) {
                // Diagonals x ± y = k p; spacing along the axes is p, which divides the cell.
                for (int k = -cell; k <= 2 * cell; k += h.period) {
                    // This branch draws x + y = k and the other x - y = k. With k from -128 to
                    // 256, both families cover every corner of the cell.
                    if (h.dy > 0) {
                        cairo_move_to(cr, k - cell, cell * 2.0 - cell);
                        cairo_line_to(cr, k + cell, -cell * 2.0 + cell);
                    } else {
                        cairo_move_to(cr, k - cell, -cell);
                        cairo_line_to(cr, k + cell, cell);
                    }
                }
            } else if (h.dx != 0) {
                // Starting half a period in keeps lines off the border. With period 16 the last is
                // at 120 and the next cell's first is 16 further on, so the spacing holds across
                // the join.
                for (int k = h.period / 2; k < cell; k += h.period) {
                    cairo_move_to(cr, 0, k);
                    cairo_line_to(cr, cell, k);
                }
            } else {
                for (int k = h.period / 2; k < cell; k += h.period) {
                    cairo_move_to(cr, k, 0);
                    cairo_line_to(cr, k, cell);
                }
            }
            cairo_stroke(cr);
        }
        cairo_restore(cr);
    }
    const art::Raster rgba = canvas.raster();
    art::GreyRaster out(rgba.width, rgba.height);
    // Only black and white were drawn on an opaque ground, so the first channel alone holds the
    // grey value.
    for (int i = 0; i < rgba.width * rgba.height; ++i) out.pixels[i] = rgba.pixels[i * 4];
    return out;
}

} // namespace papers
