// Eyeglass frames and their lens masks. Each frame's picture size and lens rectangles are fixed
// (the glasses effect draws a lens quad exactly over each rectangle); the frame picture and the
// mask are made from the same lens outline, so the mask's white never leaves the rim's opening.
#include <cmath>
#include <string>

#include "Canvas.h"
#include "Catalogue.h"
#include "ImageWriters.h"
#include "Style.h"

namespace {

using style::Colour;

struct Rect {
    double x, y, w, h;
};

enum class Lens { Round, Rounded, Oval, Aviator, Squircle };

struct FrameStyle {
    int width, height;
    Rect lenses[2];
    Lens lens;
    double rim;  // pixels, outside the lens outline
    Colour colour;
};

// The eight frames: picture size, lens rectangles, lens outline, rim and colour.
const FrameStyle frameStyles[8] = {
    {960, 394, {{46, 35, 384, 336}, {534, 35, 384, 336}}, Lens::Squircle, 18, {0.12, 0.12, 0.14}},
    {539, 209, {{24, 22, 216, 165}, {301, 21, 216, 165}}, Lens::Rounded, 10, {0.85, 0.68, 0.25}},
    {493, 233, {{22, 21, 192, 192}, {279, 20, 192, 192}}, Lens::Round, 12, {0.35, 0.22, 0.14}},
    {600, 263, {{16, 16, 247, 232}, {337, 16, 247, 232}}, Lens::Oval, 12, {0.55, 0.2, 0.55}},
    {600, 162, {{41, 18, 213, 126}, {344, 17, 213, 126}}, Lens::Rounded, 12, {0.1, 0.1, 0.12}},
    {508, 198, {{13, 35, 222, 149}, {271, 35, 222, 149}}, Lens::Squircle, 11, {0.15, 0.3, 0.6}},
    {600, 188, {{71, 37, 207, 137}, {323, 37, 207, 137}}, Lens::Oval, 10, {0.75, 0.77, 0.8}},
    {968, 289, {{76, 32, 331, 232}, {561, 32, 331, 232}}, Lens::Aviator, 12, {0.85, 0.7, 0.3}},
};

// The lens outline inside its rectangle; `mirror` flips it for the right-hand lens.
void lensPath(cairo_t* cr, const Rect& r, Lens lens, bool mirror)
{
    const double cx = r.x + r.w / 2, cy = r.y + r.h / 2;
    switch (lens) {
    case Lens::Round:
    case Lens::Oval:
        style::ellipse(cr, cx, cy, r.w / 2, r.h / 2);
        break;
    case Lens::Rounded:
        style::roundedRect(cr, r.x, r.y, r.w, r.h, std::min(r.w, r.h) * 0.3);
        break;
    case Lens::Squircle: {
        cairo_new_sub_path(cr);
        for (int i = 0; i < 200; ++i) {
            const double t = i * 2 * M_PI / 200, c = std::cos(t), s = std::sin(t);
            const double x = cx + r.w / 2 * std::copysign(std::pow(std::fabs(c), 2.0 / 3.5), c);
            const double y = cy + r.h / 2 * std::copysign(std::pow(std::fabs(s), 2.0 / 3.5), s);
            cairo_line_to(cr, x, y);
        }
        cairo_close_path(cr);
        break;
    }
    case Lens::Aviator: {
        // Flat-topped teardrop, its deep end towards the nose.
        auto X = [&](double u) { return mirror ? r.x + r.w * (1 - u) : r.x + r.w * u; };
        auto Y = [&](double v) { return r.y + r.h * v; };
        cairo_new_sub_path(cr);
        cairo_move_to(cr, X(0.1), Y(0.06));
        cairo_curve_to(cr, X(0.4), Y(0.0), X(0.75), Y(0.0), X(0.92), Y(0.08));
        cairo_curve_to(cr, X(1.02), Y(0.2), X(1.0), Y(0.6), X(0.8), Y(0.9));
        cairo_curve_to(cr, X(0.6), Y(1.04), X(0.25), Y(1.04), X(0.08), Y(0.75));
        cairo_curve_to(cr, X(-0.02), Y(0.55), X(-0.02), Y(0.15), X(0.1), Y(0.06));
        cairo_close_path(cr);
        break;
    }
    }
}

art::Raster framePicture(const FrameStyle& f)
{
    art::Canvas canvas(f.width, f.height);
    cairo_t* cr = canvas.cr();
    const Colour dark = f.colour.scaled(0.4), lit = f.colour.mixed({1, 1, 1}, 0.3);
    const Rect& a = f.lenses[0];
    const Rect& b = f.lenses[1];
    // Temples: short arms from each outer rim to the picture's side.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_set_source_rgb(cr, f.colour.r, f.colour.g, f.colour.b);
    cairo_set_line_width(cr, f.rim * 1.2);
    cairo_move_to(cr, 0, a.y + a.h * 0.25);
    cairo_line_to(cr, a.x + a.w * 0.1, a.y + a.h * 0.25);
    cairo_move_to(cr, f.width, b.y + b.h * 0.25);
    cairo_line_to(cr, b.x + b.w * 0.9, b.y + b.h * 0.25);
    cairo_stroke(cr);
    // The bridge.
    cairo_set_line_width(cr, f.rim * 1.1);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    const double bridgeY = std::min(a.y, b.y) + std::min(a.h, b.h) * 0.28;
    cairo_move_to(cr, a.x + a.w * 0.95, bridgeY);
    cairo_curve_to(cr, a.x + a.w + 10, bridgeY - 14, b.x - 10, bridgeY - 14, b.x + b.w * 0.05, bridgeY);
    cairo_stroke(cr);
    // The rims: a wide stroke centred on the outline, then the lens opening cleared.
    for (int i = 0; i < 2; ++i) {
        cairo_new_path(cr);
        lensPath(cr, f.lenses[i], f.lens, i == 1);
        cairo_set_line_width(cr, f.rim * 2 + 3);
        cairo_set_source_rgb(cr, dark.r, dark.g, dark.b);
        cairo_stroke_preserve(cr);
        cairo_set_line_width(cr, f.rim * 2 - 1);
        cairo_pattern_t* sheen = cairo_pattern_create_linear(0, f.lenses[i].y, 0, f.lenses[i].y + f.lenses[i].h);
        cairo_pattern_add_color_stop_rgb(sheen, 0, lit.r, lit.g, lit.b);
        cairo_pattern_add_color_stop_rgb(sheen, 0.5, f.colour.r, f.colour.g, f.colour.b);
        cairo_pattern_add_color_stop_rgb(sheen, 1, dark.r * 1.5, dark.g * 1.5, dark.b * 1.5);
        cairo_set_source(cr, sheen);
        cairo_stroke(cr);
        cairo_pattern_destroy(sheen);
    }
    for (int i = 0; i < 2; ++i) {
        cairo_new_path(cr);
        lensPath(cr, f.lenses[i], f.lens, i == 1);
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_fill(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    }
    art::Raster image = canvas.raster();
    art::bleedColour(image);
    return image;
}

// White (255) inside each lens outline drawn 2 px smaller, black outside, antialiased.
art::GreyRaster maskPicture(const FrameStyle& f)
{
    art::Canvas canvas(f.width, f.height);
    cairo_t* cr = canvas.cr();
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    for (int i = 0; i < 2; ++i) {
        cairo_new_path(cr);
        lensPath(cr, f.lenses[i], f.lens, i == 1);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
    }
    const art::Raster rgba = canvas.raster();
    art::GreyRaster out(f.width, f.height);
    for (int p = 0; p < f.width * f.height; ++p) out.pixels[p] = rgba.pixels[p * 4];
    return out;
}

} // namespace

std::vector<OverlayArt> glasses()
{
    std::vector<OverlayArt> out;
    for (int n = 1; n <= 8; ++n) {
        const FrameStyle& f = frameStyles[n - 1];
        const std::string name = "frame" + std::to_string(n);
        out.push_back({name + ".png", [=](const std::filesystem::path& folder) {
                           art::writePng(folder / (name + ".png"), framePicture(f));
                           art::writeGif(folder / (name + "mask.gif"), maskPicture(f));
                       }});
    }
    return out;
}
