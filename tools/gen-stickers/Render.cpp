/*
 * Turns a sticker description into pixels, scaling both axes by the width so that shapes keep
 * their proportions.
 */
#include <cmath>

#include "Canvas.h"
#include "Catalogue.h"

art::Raster render(const StickerArt& art, int width)
{
    const int height = static_cast<int>(std::lround(width * art.aspect));
    art::Canvas canvas(width, height);
    cairo_t* cr = canvas.cr();
    cairo_scale(cr, width, width);
    art.draw(cr);
    return canvas.raster();
}
