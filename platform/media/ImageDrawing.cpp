#include "platform/media/ImageDrawing.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// Where a point of the upright picture (normalised 0..1) lies in the stored pixels (normalised).
struct OrientationMap {
    bool swap = false;
    bool flipU = false; // stored x (or y when swapped) runs against u
    bool flipV = false;

    static OrientationMap of(ImageOrientation orientation)
    {
        switch (orientation) {
        case ImageOrientation::Up: return {false, false, false};
        case ImageOrientation::UpMirrored: return {false, true, false};
        case ImageOrientation::Down: return {false, true, true};
        case ImageOrientation::DownMirrored: return {false, false, true};
        case ImageOrientation::LeftMirrored: return {true, false, false};
        case ImageOrientation::Right: return {true, true, false};
        case ImageOrientation::RightMirrored: return {true, true, true};
        case ImageOrientation::Left: return {true, false, true};
        }
        return {};
    }

    // (u, v) upright -> (x, y) stored, all normalised.
    void apply(double u, double v, double& x, double& y) const
    {
        if (flipU)
            u = 1.0 - u;
        if (flipV)
            v = 1.0 - v;
        if (swap) {
            x = v;
            y = u;
        } else {
            x = u;
            y = v;
        }
    }
};

struct Premultiplied {
    double r = 0, g = 0, b = 0, a = 0;

    void add(const std::uint8_t* p, double weight)
    {
        const double alpha = p[3] / 255.0;
        r += p[0] * alpha * weight;
        g += p[1] * alpha * weight;
        b += p[2] * alpha * weight;
        a += p[3] * weight;
    }
};

std::uint8_t toByte(double value)
{
    return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

void store(const Premultiplied& colour, BitmapLayout layout, std::uint8_t* out)
{
    if (layout == BitmapLayout::Grey8) {
        *out = toByte(colour.r * 0.299 + colour.g * 0.587 + colour.b * 0.114);
        return;
    }
    out[0] = toByte(colour.r);
    out[1] = toByte(colour.g);
    out[2] = toByte(colour.b);
    out[3] = toByte(colour.a);
}

class Sampler {
public:
    Sampler(const Image& image, int width, int height, const DrawOptions& options)
        : image_(image), map_(OrientationMap::of(options.applyOrientation ? image.orientation : ImageOrientation::Up)),
          width_(width), height_(height)
    {
        const int storedAlongU = map_.swap ? image.height : image.width;
        const int storedAlongV = map_.swap ? image.width : image.height;
        const bool exact = storedAlongU == width && storedAlongV == height;
        nearest_ = exact || options.interpolation == Interpolation::None;
        // Stored pixels that one output pixel covers, along stored x and y.
        const double perU = static_cast<double>(storedAlongU) / width;
        const double perV = static_cast<double>(storedAlongV) / height;
        stepX_ = map_.swap ? perV : perU;
        stepY_ = map_.swap ? perU : perV;
    }

    Premultiplied sample(int u, int v) const
    {
        double x = 0, y = 0;
        map_.apply((u + 0.5) / width_, (v + 0.5) / height_, x, y);
        x *= image_.width;
        y *= image_.height;
        if (nearest_)
            return nearest(x, y);
        if (stepX_ > 1.0 || stepY_ > 1.0)
            return mean(x, y);
        return bilinear(x, y);
    }

private:
    const std::uint8_t* at(int x, int y) const
    {
        return image_.pixel(std::clamp(x, 0, image_.width - 1), std::clamp(y, 0, image_.height - 1));
    }

    Premultiplied nearest(double x, double y) const
    {
        Premultiplied colour;
        colour.add(at(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y))), 1.0);
        return colour;
    }

    Premultiplied bilinear(double x, double y) const
    {
        x -= 0.5;
        y -= 0.5;
        const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
        const double fx = x - x0, fy = y - y0;
        Premultiplied colour;
        colour.add(at(x0, y0), (1 - fx) * (1 - fy));
        colour.add(at(x0 + 1, y0), fx * (1 - fy));
        colour.add(at(x0, y0 + 1), (1 - fx) * fy);
        colour.add(at(x0 + 1, y0 + 1), fx * fy);
        return colour;
    }

    // The mean of the stored pixels whose centres fall inside the output pixel's footprint.
    Premultiplied mean(double x, double y) const
    {
        const double halfX = std::max(stepX_, 1.0) / 2, halfY = std::max(stepY_, 1.0) / 2;
        const int x0 = static_cast<int>(std::ceil(x - halfX - 0.5)), x1 = static_cast<int>(std::ceil(x + halfX - 0.5));
        const int y0 = static_cast<int>(std::ceil(y - halfY - 0.5)), y1 = static_cast<int>(std::ceil(y + halfY - 0.5));
        Premultiplied colour;
        int count = 0;
        for (int sy = y0; sy < std::max(y1, y0 + 1); ++sy) {
            for (int sx = x0; sx < std::max(x1, x0 + 1); ++sx) {
                colour.add(at(sx, sy), 1.0);
                ++count;
            }
        }
        const double scale = 1.0 / count;
        colour.r *= scale;
        colour.g *= scale;
        colour.b *= scale;
        colour.a *= scale;
        return colour;
    }

    const Image& image_;
    OrientationMap map_;
    int width_, height_;
    bool nearest_ = false;
    double stepX_ = 1, stepY_ = 1;
};

// The common upload: same size, upright, only premultiplied.
void copyPremultiplied(const Image& image, std::uint8_t* out)
{
    const std::size_t count = static_cast<std::size_t>(image.width) * image.height;
    const std::uint8_t* in = image.pixels.data();
    for (std::size_t i = 0; i < count; ++i, in += 4, out += 4) {
        const unsigned int a = in[3];
        if (a == 255) {
            out[0] = in[0];
            out[1] = in[1];
            out[2] = in[2];
        } else {
            out[0] = static_cast<std::uint8_t>((in[0] * a + 127) / 255);
            out[1] = static_cast<std::uint8_t>((in[1] * a + 127) / 255);
            out[2] = static_cast<std::uint8_t>((in[2] * a + 127) / 255);
        }
        out[3] = static_cast<std::uint8_t>(a);
    }
}

} // namespace

std::vector<std::uint8_t> drawImage(const Image& image, int width, int height, BitmapLayout layout,
                                    const DrawOptions& options)
{
    if (width < 1 || height < 1)
        return {};
    const int bytesPerPixel = layout == BitmapLayout::Grey8 ? 1 : 4;
    std::vector<std::uint8_t> out(static_cast<std::size_t>(width) * height * bytesPerPixel, 0);
    if (image.isEmpty() || image.pixels.size() < image.byteCount())
        return out;
    const bool upright = !options.applyOrientation || image.orientation == ImageOrientation::Up;
    if (layout == BitmapLayout::Rgba8Premultiplied && upright && image.width == width && image.height == height) {
        copyPremultiplied(image, out.data());
        return out;
    }
    const Sampler sampler(image, width, height, options);
    std::uint8_t* pixel = out.data();
    for (int v = 0; v < height; ++v) {
        for (int u = 0; u < width; ++u, pixel += bytesPerPixel)
            store(sampler.sample(u, v), layout, pixel);
    }
    return out;
}

} // namespace platform
