// Draws the picture frames and their menu thumbnails.
//
// Two conventions: an ink frame is black ink on white, white (the picture window, the sprocket
// holes) becoming transparent; a red-key frame is opaque art whose windows are pure red, and the
// key removes every warm colour, so that art keeps to cool and neutral colours.
//
// The frame is stretched only in the middle fifth of the axis that must grow, so the art keeps
// its ornaments in the outer fifths and the middle fifth of every edge plain.
#include <cairo.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "Canvas.h"
#include "ImageWriters.h"
#include "Noise.h"
#include "Output.h"
#include "Parallel.h"

namespace {

constexpr int frameWidth = 1024, frameHeight = 1536;

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r)
{
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

// Black ink with a ragged brushed inner edge and splatter, on white.
art::Raster detailedGrunge()
{
    const art::PeriodicNoise n(41);
    art::Raster out(frameWidth, frameHeight);
    const double border = 0.11;
    art::parallelRows(frameHeight, [&](int y) {
        for (int x = 0; x < frameWidth; ++x) {
            const double u = static_cast<double>(x) / frameWidth, v = static_cast<double>(y) / frameHeight;
            const double du = std::min(u, 1 - u), dv = std::min(v, 1 - v) * 1.5;
            const double d = std::min(du, dv);
            const double along = du < dv ? v : u;
            const double rough = 0.03 * (n.fractal(along * 3, d * 3, 8, 5) - 0.5) + 0.012 * (n.value(along * 160, d * 40, 160, 40) - 0.5);
            double ink = art::smoothstep(border + 0.004, border - 0.004, d + rough);
            // Dry-brush streaks and scratches inside the ink.
            const double streak = n.value(along * 4, d * 220, 4, 220);
            ink *= 0.82 + 0.18 * art::smoothstep(0.2, 0.5, streak);
            // Splatter just inside the window edge, kept out of the middle fifth of each side.
            const bool middleFifth = along > 0.4 && along < 0.6;
            const double splatter = n.cellular(u * 1.0, v * 1.5, 40);
            if (!middleFifth && d > border && d < border + 0.05 && n.hash(static_cast<int>(u * 40), static_cast<int>(v * 60), 3) > 0.7)
                ink = std::max(ink, art::smoothstep(0.12, 0.08, splatter));
            const double k = 1 - ink;
            out.set(x, y, k, k, k);
        }
    });
    return out;
}

art::Raster filmStrip()
{
    art::Canvas canvas(frameWidth, frameHeight);
    cairo_t* cr = canvas.cr();
    cairo_set_source_rgb(cr, 0.04, 0.04, 0.05);
    cairo_paint(cr);
    const double side = frameWidth * 0.13;
    cairo_set_source_rgb(cr, 1, 1, 1);
    roundedRect(cr, side, frameHeight * 0.05, frameWidth - 2 * side, frameHeight * 0.9, 14);
    cairo_fill(cr);
    // Sprocket holes down both edges, an even count so the pattern is symmetric.
    const int holes = 16;
    const double pitch = static_cast<double>(frameHeight) / holes;
    for (int i = 0; i < holes; ++i) {
        const double y = (i + 0.5) * pitch - pitch * 0.22;
        for (double x : {side * 0.3, frameWidth - side * 0.7}) {
            roundedRect(cr, x, y, side * 0.4, pitch * 0.44, 8);
            cairo_fill(cr);
        }
    }
    return canvas.raster();
}

// The red window of the red-key frames, pure #FF0000.
void redWindow(cairo_t* cr, double x, double y, double w, double h, double radius)
{
    cairo_set_source_rgb(cr, 1, 0, 0);
    if (radius > 0) roundedRect(cr, x, y, w, h, radius);
    else cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
}

art::Raster blackMat()
{
    art::Canvas canvas(frameWidth, frameHeight);
    cairo_t* cr = canvas.cr();
    cairo_pattern_t* sheen = cairo_pattern_create_linear(0, 0, frameWidth, frameHeight);
    cairo_pattern_add_color_stop_rgb(sheen, 0, 0.13, 0.13, 0.14);
    cairo_pattern_add_color_stop_rgb(sheen, 0.5, 0.05, 0.05, 0.06);
    cairo_pattern_add_color_stop_rgb(sheen, 1, 0.1, 0.1, 0.11);
    cairo_set_source(cr, sheen);
    cairo_paint(cr);
    cairo_pattern_destroy(sheen);
    const double m = frameWidth * 0.08;
    // A bevel of light grey around the window.
    cairo_set_source_rgb(cr, 0.55, 0.56, 0.58);
    cairo_rectangle(cr, m - 10, m - 10, frameWidth - 2 * m + 20, frameHeight - 2 * m + 20);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.3, 0.31, 0.33);
    cairo_rectangle(cr, m - 4, m - 4, frameWidth - 2 * m + 8, frameHeight - 2 * m + 8);
    cairo_fill(cr);
    redWindow(cr, m, m, frameWidth - 2 * m, frameHeight - 2 * m, 0);
    return canvas.raster();
}

art::Raster scrapbook()
{
    art::Canvas canvas(frameWidth, frameHeight);
    cairo_t* cr = canvas.cr();
    // Blue-grey patterned paper: soft dots on a slate ground.
    cairo_set_source_rgb(cr, 0.42, 0.55, 0.62);
    cairo_paint(cr);
    cairo_set_source_rgba(cr, 0.78, 0.86, 0.9, 0.55);
    for (int j = 0; j < 32; ++j)
        for (int i = 0; i < 22; ++i) {
            const double x = (i + (j % 2) * 0.5) * frameWidth / 20.0, y = j * frameHeight / 30.0;
            cairo_arc(cr, x, y, 9, 0, 2 * M_PI);
            cairo_fill(cr);
        }
    // A white photo mat, with a shadow, and the window inside it.
    const double m = frameWidth * 0.1, mat = frameWidth * 0.035;
    cairo_set_source_rgba(cr, 0, 0, 0.05, 0.35);
    cairo_rectangle(cr, m + 10, m + 14, frameWidth - 2 * m, frameHeight - 2 * m);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.97, 0.97, 0.98);
    cairo_rectangle(cr, m, m, frameWidth - 2 * m, frameHeight - 2 * m);
    cairo_fill(cr);
    redWindow(cr, m + mat, m + mat, frameWidth - 2 * (m + mat), frameHeight - 2 * (m + mat), 0);
    // Opaque grey-green tape (a see-through one would leave half-keyed red under it) across two corners and dark photo corners on the other two.
    auto tape = [&](double x, double y, double angle) {
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, angle);
        cairo_set_source_rgb(cr, 0.8, 0.88, 0.84);
        cairo_rectangle(cr, -110, -32, 220, 64);
        cairo_fill(cr);
        cairo_restore(cr);
    };
    tape(m + 20, m + 20, -M_PI / 4);
    tape(frameWidth - m - 20, frameHeight - m - 20, -M_PI / 4);
    auto corner = [&](double x, double y, double sx, double sy) {
        cairo_set_source_rgb(cr, 0.12, 0.14, 0.18);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + sx * 120, y);
        cairo_line_to(cr, x, y + sy * 120);
        cairo_close_path(cr);
        cairo_fill(cr);
    };
    corner(frameWidth - m + 6, m - 6, -1, 1);
    corner(m - 6, frameHeight - m + 6, 1, -1);
    return canvas.raster();
}

art::Raster roundedCorner()
{
    const art::PeriodicNoise n(77);
    art::Raster paper(frameWidth, frameHeight);
    art::parallelRows(frameHeight, [&](int y) {
        for (int x = 0; x < frameWidth; ++x) {
            const double t = n.fractal(static_cast<double>(x) / frameWidth, static_cast<double>(y) / frameHeight, 16, 4);
            const double k = 0.86 + 0.06 * (t - 0.5);
            paper.set(x, y, k * 0.92, k * 0.95, k);
        }
    });
    art::Canvas canvas(frameWidth, frameHeight);
    cairo_t* cr = canvas.cr();
    canvas.paintRaster(paper, 0, 0, frameWidth, frameHeight);
    const double m = frameWidth * 0.09, radius = frameWidth * 0.16;
    cairo_set_source_rgb(cr, 0.55, 0.6, 0.66);
    roundedRect(cr, m - 12, m - 12, frameWidth - 2 * m + 24, frameHeight - 2 * m + 24, radius + 12);
    cairo_fill(cr);
    redWindow(cr, m, m, frameWidth - 2 * m, frameHeight - 2 * m, radius);
    return canvas.raster();
}

struct Frame {
    std::string name;
    std::function<art::Raster()> draw;
    int quality;
};

int generate(const std::filesystem::path& folder)
{
    const std::vector<Frame> frames = {
        {"frame-detailedgrunge", detailedGrunge, 92}, {"frame-black", blackMat, 95}, {"frame-scrapbook", scrapbook, 95},
        {"frame-filmstrip", filmStrip, 92},           {"frame-roundedcorner", roundedCorner, 95},
    };
    for (const Frame& f : frames) {
        const art::Raster picture = f.draw();
        art::writeJpeg(folder / (f.name + ".jpg"), picture, f.quality);
        art::writeJpeg(folder / (f.name + "-thumb.jpg"), art::resized(picture, 256, 384), f.quality);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) { return art::runGenerator("gen-frames", generate, argc, argv); }
