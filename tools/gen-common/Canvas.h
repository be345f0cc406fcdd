#pragma once

#include <cairo.h>

#include "Raster.h"

namespace art {

// A cairo ARGB surface to draw on, read back as straight RGBA.
class Canvas {
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* cr() const { return cr_; }
    int width() const { return width_; }
    int height() const { return height_; }
    Raster raster() const;
    // Draws a straight-alpha picture at (x, y), scaled to w x h.
    void paintRaster(const Raster& image, double x, double y, double w, double h);

private:
    int width_;
    int height_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

} // namespace art
