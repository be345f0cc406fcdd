/*
 * Resamples a decoded picture into a buffer of the asked size, as grey or premultiplied RGBA,
 * turning it upright on the way. drawImage copies straight across when only premultiplying is
 * needed; otherwise one Sampler settles on nearest, bilinear or mean and then serves each output
 * pixel. Positions are mapped from output (u, v) back to stored (x, y), so no output pixel is left
 * unwritten. Colours are weighted by alpha before mixing, which keeps transparent pixels from
 * tinting their neighbours; drawnImage divides the alpha out again.
 */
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

    // The flips act on the upright u and v before the swap. Right gives x = v and y = 1 - u, so
    // the upright top left corner (0, 0) is read from the stored bottom left (0, 1).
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

// A running weighted sum with colour times alpha, and alpha itself, on a 0..255 scale. Callers
// pass weights that add up to 1, so no division follows.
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

// Clamps before narrowing, since a value outside 0..255 would wrap round in the cast.
std::uint8_t toByte(double value)
{
    return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

void store(const Premultiplied& colour, BitmapLayout layout, std::uint8_t* out)
{
    // The colour already carries its alpha, so this is the brightness over black and alpha is not
    // needed again.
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
        // At equal size the output centres fall on stored centres, so the nearest pixel is the
        // exact one and filtering would only add work.
        const bool exact = storedAlongU == width && storedAlongV == height;
        nearest_ = exact || options.interpolation == Interpolation::None;
        // Stored pixels that one output pixel covers, along u and along v.
        const double perU = static_cast<double>(storedAlongU) / width;
        const double perV = static_cast<double>(storedAlongV) / height;
        // One shrinking axis is enough to average on both; an axis that grows then gets spans of a
        // single pixel.
        averaging_ = !nearest_ && (perU > 1.0 || perV > 1.0);
        if (averaging_) {
            spansU_ = footprints(width, map_.flipU, storedAlongU, perU);
            spansV_ = footprints(height, map_.flipV, storedAlongV, perV);
        }
    }

    // storeMean may be called only when this is true, as the spans are left empty otherwise.
    bool averaging() const { return averaging_; }

    // The mean of the stored pixels under output pixel (u, v), written straight as bytes: the
    // common path for large pictures, kept in integers.
    void storeMean(int u, int v, BitmapLayout layout, std::uint8_t* out) const
    {
        const Span& along = spansU_[static_cast<std::size_t>(u)];
        const Span& across = spansV_[static_cast<std::size_t>(v)];
        // Stored x follows v when the axes are swapped, so the two spans trade places.
        const Span& xs = map_.swap ? across : along;
        const Span& ys = map_.swap ? along : across;
        // A colour sum grows by up to 255 * 255 a pixel, so 32 bits could overflow beyond 66051
        // covered pixels.
        std::uint64_t r = 0, g = 0, b = 0, a = 0;
        for (int sy = ys.begin; sy < ys.end; ++sy) {
            const std::uint8_t* p = image_.pixel(xs.begin, sy);
            for (int sx = xs.begin; sx < xs.end; ++sx, p += 4) {
                const unsigned int alpha = p[3];
                r += p[0] * alpha;
                g += p[1] * alpha;
                b += p[2] * alpha;
                a += alpha;
            }
        }
        const std::uint64_t count = static_cast<std::uint64_t>(xs.end - xs.begin) * (ys.end - ys.begin);
        // The sums hold colour times alpha, so dividing by 255 * count gives the premultiplied
        // mean; half the divisor is added first to round. Opaque red 200 beside a clear pixel has
        // r = 51000 and divisor 510, which gives red 100 and alpha (255 + 1) / 2 = 128.
        const std::uint64_t colourScale = 255 * count;
        if (layout == BitmapLayout::Grey8) {
            const std::uint64_t weighted = 299 * r + 587 * g + 114 * b;
            *out = static_cast<std::uint8_t>((weighted + colourScale * 500) / (colourScale * 1000));
            return;
        }
        out[0] = static_cast<std::uint8_t>((r + colourScale / 2) / colourScale);
        out[1] = static_cast<std::uint8_t>((g + colourScale / 2) / colourScale);
        out[2] = static_cast<std::uint8_t>((b + colourScale / 2) / colourScale);
        out[3] = static_cast<std::uint8_t>((a + count / 2) / count);
    }

    Premultiplied sample(int u, int v) const
    {
        double x = 0, y = 0;
        map_.apply((u + 0.5) / width_, (v + 0.5) / height_, x, y);
        x *= image_.width;
        y *= image_.height;
        if (nearest_)
            return nearest(x, y);
        return bilinear(x, y);
    }

private:
    // Stored pixels [begin, end) along one axis that an output pixel covers.
    struct Span {
        int begin, end;
    };

    // The footprint of each of `count` output pixels on a stored axis of `length` pixels, of
    // which each output pixel covers `per`: the pixels whose centres fall inside it.
    static std::vector<Span> footprints(int count, bool flipped, int length, double per)
    {
        std::vector<Span> spans(static_cast<std::size_t>(count));
        const double half = std::max(per, 1.0) / 2;
        for (int i = 0; i < count; ++i) {
            double centre = (i + 0.5) / count;
            if (flipped)
                centre = 1.0 - centre;
            centre *= length;
            // Shrinking 10 pixels to 4 puts the centres at 1.25, 3.75, 6.25 and 8.75 and gives [0,
            // 2), [2, 5), [5, 7) and [7, 10): none is skipped or used twice. The clamps keep a
            // span inside the picture and at least one pixel long, so storeMean cannot divide by
            // zero.
            const int begin = std::clamp(static_cast<int>(std::ceil(centre - half - 0.5)), 0, length - 1);
            const int end = std::clamp(static_cast<int>(std::ceil(centre + half - 0.5)), begin + 1, length);
            spans[static_cast<std::size_t>(i)] = {begin, end};
        }
        return spans;
    }

    // Repeats the edge pixels outward. bilinear relies on this, since at the border it asks for
    // column -1 or column width.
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
        // Moves to a grid where pixel centres are whole numbers: x = 2.25 becomes 1.75, so pixels
        // 1 and 2 weigh 0.25 and 0.75. x can now be below 0, where a plain cast would round the
        // wrong way, hence floor.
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

    // Not a copy: the picture must outlive the sampler.
    const Image& image_;
    OrientationMap map_;
    int width_, height_;
    bool nearest_ = false;
    bool averaging_ = false;
    std::vector<Span> spansU_, spansV_;
};

// The common upload: same size, upright, only premultiplied.
void copyPremultiplied(const Image& image, std::uint8_t* out)
{
    const std::size_t count = static_cast<std::size_t>(image.width) * image.height;
    const std::uint8_t* in = image.pixels.data();
    for (std::size_t i = 0; i < count; ++i, in += 4, out += 4) {
        const unsigned int a = in[3];
        // A shortcut only: the rounding formula below gives the same bytes for alpha 255.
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
    // The buffer is still all zeros here, so a picture that is empty or holds fewer bytes than its
    // size calls for comes out clear or black, with no read past its pixels.
    if (image.isEmpty() || image.pixels.size() < image.byteCount())
        return out;
    const bool upright = !options.applyOrientation || image.orientation == ImageOrientation::Up;
    // Grey needs the brightness step and a turned picture needs the mapping, so neither can take
    // the plain copy.
    if (layout == BitmapLayout::Rgba8Premultiplied && upright && image.width == width && image.height == height) {
        copyPremultiplied(image, out.data());
        return out;
    }
    const Sampler sampler(image, width, height, options);
    std::uint8_t* pixel = out.data();
    for (int v = 0; v < height; ++v) {
        for (int u = 0; u < width; ++u, pixel += bytesPerPixel) {
            if (sampler.averaging())
                sampler.storeMean(u, v, layout, pixel);
            else
                store(sampler.sample(u, v), layout, pixel);
        }
    }
    return out;
}

Image drawnImage(const Image& image, int width, int height) {
    Image drawn = Image::blank(width, height);
    drawn.pixels = drawImage(image, width, height, BitmapLayout::Rgba8Premultiplied);
    // drawImage gives colour multiplied by alpha; an Image holds it straight.
    for (std::size_t i = 0; i + 3 < drawn.pixels.size(); i += 4) {
        const unsigned alpha = drawn.pixels[i + 3];
        // Clear pixels have no colour to recover and would divide by zero; opaque ones are already
        // straight.
        if (alpha == 0 || alpha == 255) continue;
        // Red 100 at alpha 128 becomes (25500 + 64) / 128 = 199. The minimum is there because a
        // colour above its alpha would pass 255.
        for (std::size_t k = 0; k < 3; ++k)
            drawn.pixels[i + k] = static_cast<std::uint8_t>(std::min(255u, (drawn.pixels[i + k] * 255u + alpha / 2) / alpha));
    }
    return drawn;
}

} // namespace platform
