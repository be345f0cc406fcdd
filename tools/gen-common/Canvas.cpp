/*
 * Wraps a cairo drawing surface and converts between its premultiplied 32-bit pixels and the
 * straight RGBA of Raster. raster() divides alpha out of the colours, and paintRaster() multiplies
 * it in, then draws through the same context that cr() hands out, so the caller's transform and
 * clip apply to it.
 */
#include "Canvas.h"

#include <algorithm>
#include <cstring>

namespace art {

Canvas::Canvas(int width, int height)
    : width_(width), height_(height), surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_))
{
}

Canvas::~Canvas()
{
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

Raster Canvas::raster() const
{
    // Pending drawing must reach memory before the pixel bytes are read directly.
    cairo_surface_flush(surface_);
    Raster out(width_, height_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            std::uint32_t v;
            std::memcpy(&v, data + y * stride + x * 4, 4);
            const unsigned a = v >> 24;
            std::uint8_t* p = out.at(x, y);
            const unsigned rgb[3] = {(v >> 16) & 255u, (v >> 8) & 255u, v & 255u};
            // Rounded division by alpha: with a = 128, a stored 64 gives (16320 + 64) / 128 = 128.
            // Zero alpha is handled apart, since it cannot be a divisor.
            for (int c = 0; c < 3; ++c)
                p[c] = a == 0 ? 0 : static_cast<std::uint8_t>(std::min(255u, (rgb[c] * 255u + a / 2) / a));
            p[3] = static_cast<std::uint8_t>(a);
        }
    }
    return out;
}

void Canvas::paintRaster(const Raster& image, double x, double y, double w, double h)
{
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width, image.height);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int yy = 0; yy < image.height; ++yy)
        for (int xx = 0; xx < image.width; ++xx) {
            const std::uint8_t* p = image.at(xx, yy);
            const unsigned a = p[3];
            const std::uint32_t v = (a << 24) | ((p[0] * a + 127) / 255 << 16) | ((p[1] * a + 127) / 255 << 8) |
                                    ((p[2] * a + 127) / 255);
            std::memcpy(data + yy * stride + xx * 4, &v, 4);
        }
    // The pixels were written behind cairo's back, so it must be told before it draws from them.
    cairo_surface_mark_dirty(s);
    cairo_save(cr_);
    cairo_translate(cr_, x, y);
    cairo_scale(cr_, w / image.width, h / image.height);
    // Set after the translate and scale, because a source is fixed to the transform in force at
    // this moment.
    cairo_set_source_surface(cr_, s, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr_), CAIRO_FILTER_GOOD);
    cairo_paint(cr_);
    cairo_restore(cr_);
    cairo_surface_destroy(s);
}

} // namespace art
