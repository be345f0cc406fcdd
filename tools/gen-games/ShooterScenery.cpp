// The bubble shooter's scenery: the launcher's base, the field's frame, the aiming arrow and the
// ceiling bars that come down as the game goes on.
#include <cmath>
#include <utility>

#include "Canvas.h"
#include "Games.h"
#include "ImageWriters.h"

namespace {

// The field's size in pixels; wallInner is the first column right of the left wall.
constexpr int fieldWidth = 320, fieldHeight = 480, wallInner = 17;

art::Raster launcherBase()
{
    art::Canvas canvas(72, 48);
    cairo_t* cr = canvas.cr();
    cairo_set_source_rgb(cr, 0.55, 0.58, 0.65);
    // With y growing downwards, the arc from pi to 2 pi passes over the top, from (14, 30) to (58,
    // 30). The lines then spread to the wider foot at y = 46.
    cairo_arc(cr, 36, 30, 22, M_PI, 2 * M_PI);
    cairo_line_to(cr, 70, 46);
    cairo_line_to(cr, 2, 46);
    cairo_close_path(cr);
    // Keeps the path after filling, so the darker outline follows the same shape.
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0.2, 0.22, 0.28);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    return canvas.raster();
}

// Side walls over the full height; the field between them is clear.
art::Raster fieldBorder()
{
    art::Canvas canvas(fieldWidth, fieldHeight);
    cairo_t* cr = canvas.cr();
    // Pixels 0 to 16 and 304 to 319.
    for (const auto [left, width] : {std::pair{0, wallInner}, std::pair{fieldWidth - wallInner + 1, wallInner - 1}}) {
        // The gradient spans just this wall, which puts its bright stripe at the middle: x = 8.5
        // on the left and 312 on the right.
        cairo_pattern_t* metal = cairo_pattern_create_linear(left, 0, left + width, 0);
        cairo_pattern_add_color_stop_rgb(metal, 0, 0.3, 0.32, 0.4);
        cairo_pattern_add_color_stop_rgb(metal, 0.5, 0.75, 0.78, 0.85);
        cairo_pattern_add_color_stop_rgb(metal, 1, 0.3, 0.32, 0.4);
        cairo_set_source(cr, metal);
        cairo_rectangle(cr, left, 0, width, fieldHeight);
        cairo_fill(cr);
        // The context holds its own reference to the pattern; this gives back the one from its
        // creation, once per wall.
        cairo_pattern_destroy(metal);
    }
    return canvas.raster();
}

art::Raster aimingArrow()
{
    art::Canvas canvas(64, 16);
    cairo_t* cr = canvas.cr();
    cairo_set_source_rgb(cr, 1, 0.9, 0.2);
    // The shaft ends at x = 50 and the head starts at 48, so the two overlap and leave no gap. The
    // circle below rounds the tail.
    cairo_rectangle(cr, 19, 6, 31, 4);
    cairo_fill(cr);
    cairo_move_to(cr, 48, 1);
    cairo_line_to(cr, 63, 8);
    cairo_line_to(cr, 48, 15);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_arc(cr, 19, 8, 4, 0, 2 * M_PI);
    cairo_fill(cr);
    return canvas.raster();
}

// The flag chooses both colour and zigzag: peaks rise from the lower edge (30 to 18) when it is
// true, and hang from y = 2 down to 14 when it is false.
art::Raster ceilingBar(bool first)
{
    art::Canvas canvas(fieldWidth, 30);
    cairo_t* cr = canvas.cr();
    cairo_set_source_rgb(cr, first ? 0.45 : 0.38, first ? 0.4 : 0.36, 0.5);
    cairo_rectangle(cr, 0, 0, fieldWidth, 30);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.2, 0.18, 0.25);
    cairo_set_line_width(cr, 2);
    // Sixteen teeth, each 20 wide, start at 10, 30 and so on to 310. The last would reach 330 and
    // is cut at the picture's edge, halfway through.
    for (int x = 10; x < fieldWidth; x += 20) {
        cairo_move_to(cr, x, first ? 30 : 2);
        cairo_line_to(cr, x + 10, first ? 18 : 14);
        cairo_line_to(cr, x + 20, first ? 30 : 2);
    }
    cairo_stroke(cr);
    return canvas.raster();
}

} // namespace

void writeShooterScenery(const std::filesystem::path& folder)
{
    art::writePng(folder / "bottom.png", launcherBase());
    art::writePng(folder / "border.png", fieldBorder());
    art::writePng(folder / "arrow.png", aimingArrow());
    art::writePng(folder / "compress.png", ceilingBar(true));
    art::writePng(folder / "compress_ext.png", ceilingBar(false));
}
