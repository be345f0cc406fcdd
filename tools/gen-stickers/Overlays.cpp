// The scope cross-hair, the animated star and the clown's face paint.
#include <cmath>

#include "Canvas.h"
#include "Catalogue.h"
#include "Effects.h"
#include "ImageWriters.h"
#include "Style.h"

namespace {

// White lines with a soft dark edge: they read on the white menu and on the red heat picture.
art::Raster scope(int size)
{
    art::Canvas canvas(size, size);
    cairo_t* cr = canvas.cr();
    const double c = size / 2.0;
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_set_line_width(cr, size * 0.018);
    cairo_arc(cr, c, c, size * 0.42, 0, 2 * M_PI);
    cairo_stroke(cr);
    cairo_set_line_width(cr, size * 0.008);
    cairo_arc(cr, c, c, size * 0.3, 0, 2 * M_PI);
    cairo_stroke(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    for (int k = 0; k < 4; ++k) {
        const double dx = std::cos(k * M_PI / 2), dy = std::sin(k * M_PI / 2);
        cairo_set_line_width(cr, size * 0.022);
        cairo_move_to(cr, c + dx * size * 0.47, c + dy * size * 0.47);
        cairo_line_to(cr, c + dx * size * 0.3, c + dy * size * 0.3);
        cairo_stroke(cr);
        cairo_set_line_width(cr, size * 0.008);
        cairo_move_to(cr, c + dx * size * 0.3, c + dy * size * 0.3);
        cairo_line_to(cr, c + dx * size * 0.04, c + dy * size * 0.04);
        cairo_stroke(cr);
        for (int m = 1; m <= 4; ++m) {
            const double r = size * 0.06 * m;
            cairo_arc(cr, c + dx * r, c + dy * r, size * 0.009, 0, 2 * M_PI);
            cairo_fill(cr);
        }
    }
    cairo_set_source_rgb(cr, 1, 0.15, 0.1);
    cairo_arc(cr, c, c, size * 0.012, 0, 2 * M_PI);
    cairo_fill(cr);
    return art::withSoftOutline(canvas.raster(), size / 80, 0.7, 2.5);
}

std::vector<art::GifFrame> twinklingStar(int size, int frames)
{
    std::vector<art::GifFrame> out;
    for (int i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / frames;
        art::Canvas canvas(size, size);
        cairo_t* cr = canvas.cr();
        cairo_scale(cr, size, size);
        const double pulse = 0.85 + 0.15 * std::sin(t * 2 * M_PI);
        // Posterised shading: the GIF palette holds a few flat colours, no gradients.
        style::flat(cr, [&](cairo_t* p) { style::star(p, 0.5, 0.5, 0.46 * pulse, 0.2 * pulse, 5, t * 2 * M_PI / 5); },
                    {1.0, 0.8, 0.1}, 2.0);
        style::flat(cr, [&](cairo_t* p) { style::star(p, 0.5, 0.5, 0.24 * pulse, 0.1 * pulse, 5, t * 2 * M_PI / 5); },
                    {1.0, 0.95, 0.55}, 0.0);
        // A glint that travels round.
        const double ga = t * 2 * M_PI;
        cairo_set_source_rgb(cr, 1, 1, 1);
        style::star(cr, 0.5 + 0.3 * std::cos(ga), 0.5 + 0.3 * std::sin(ga), 0.09 * (1 - std::fabs(std::sin(ga * 2))), 0.02, 4);
        cairo_fill(cr);
        art::Raster image = canvas.raster();
        // Binary transparency: GIF has no partial alpha, so the edge is cut at half and the
        // colour flattened on the cut.
        for (std::size_t p = 0; p < image.pixels.size(); p += 4) image.pixels[p + 3] = image.pixels[p + 3] >= 128 ? 255 : 0;
        out.push_back({std::move(image), 7});
    }
    return out;
}

// Face paint for the clown effect, over the reference face on a 9:16 portrait view.
art::Raster facePaint(int width, int height)
{
    art::Canvas canvas(width, height);
    cairo_t* cr = canvas.cr();
    const double k = width / 2.0;
    const double maxY = static_cast<double>(height) / width;
    cairo_scale(cr, k, -k);
    cairo_translate(cr, 1, -maxY);
    // White base over the face, fading out at its edge.
    cairo_pattern_t* base = cairo_pattern_create_radial(0, -0.1, 0.2, 0, -0.1, 1.0);
    cairo_pattern_add_color_stop_rgba(base, 0, 1, 1, 1, 0.7);
    cairo_pattern_add_color_stop_rgba(base, 0.8, 1, 1, 1, 0.55);
    cairo_pattern_add_color_stop_rgba(base, 1, 1, 1, 1, 0);
    cairo_set_source(cr, base);
    style::ellipse(cr, 0, -0.1, face::halfWidth, 1.0);
    cairo_fill(cr);
    cairo_pattern_destroy(base);
    // Blue diamonds through the eyes.
    for (double s : {-1.0, 1.0}) {
        cairo_set_source_rgba(cr, 0.15, 0.35, 0.9, 0.85);
        const double ex = s * face::eyeX, ey = face::eyeY;
        cairo_move_to(cr, ex, ey + 0.3);
        cairo_line_to(cr, ex + 0.13, ey);
        cairo_line_to(cr, ex, ey - 0.3);
        cairo_line_to(cr, ex - 0.13, ey);
        cairo_close_path(cr);
        cairo_fill(cr);
        // Rosy cheeks.
        cairo_set_source_rgba(cr, 1.0, 0.35, 0.45, 0.5);
        style::ellipse(cr, s * 0.5, -0.3, 0.13, 0.1);
        cairo_fill(cr);
    }
    // Red nose and a wide red smile.
    cairo_set_source_rgba(cr, 0.95, 0.1, 0.12, 0.95);
    style::ellipse(cr, 0, face::noseY, 0.13, 0.12);
    cairo_fill(cr);
    cairo_set_source_rgba(cr, 0.9, 0.08, 0.12, 0.85);
    cairo_move_to(cr, -0.45, face::mouthY + 0.12);
    cairo_curve_to(cr, -0.3, face::mouthY - 0.25, 0.3, face::mouthY - 0.25, 0.45, face::mouthY + 0.12);
    cairo_curve_to(cr, 0.3, face::mouthY - 0.08, -0.3, face::mouthY - 0.08, -0.45, face::mouthY + 0.12);
    cairo_close_path(cr);
    cairo_fill(cr);
    art::Raster image = canvas.raster();
    art::bleedColour(image);
    return image;
}

} // namespace

std::vector<OverlayArt> overlays()
{
    return {
        {"sniper.png", [](const std::filesystem::path& folder) { art::writePng(folder / "sniper.png", scope(128)); }},
        {"animated-star-image-0151.gif",
         [](const std::filesystem::path& folder) {
             art::writeAnimatedGif(folder / "animated-star-image-0151.gif", twinklingStar(128, 20));
         }},
        {"clown.png", [](const std::filesystem::path& folder) { art::writePng(folder / "clown.png", facePaint(576, 1024)); }},
    };
}
