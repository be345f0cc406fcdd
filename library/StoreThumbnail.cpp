#include "library/StoreThumbnail.h"

#include <algorithm>

#include "capture/writers/PictureSizing.h"
#include "platform/media/ImageDrawing.h"

namespace {

constexpr int emptyThumbnailSide = 10;

// drawImage gives colour multiplied by alpha; an Image holds it straight.
void unpremultiply(std::vector<std::uint8_t>& rgba) {
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
        const unsigned alpha = rgba[i + 3];
        if (alpha == 0 || alpha == 255) continue;
        for (std::size_t k = 0; k < 3; ++k)
            rgba[i + k] = static_cast<std::uint8_t>(std::min(255u, (rgba[i + k] * 255u + alpha / 2) / alpha));
    }
}

} // namespace

platform::Image makeThumbnailFromImage(const platform::Image& image, float box) {
    const bool turned = platform::orientationSwapsAxes(image.orientation);
    const platform::Size upright{static_cast<float>(turned ? image.height : image.width),
                                 static_cast<float>(turned ? image.width : image.height)};
    const platform::Size size = image.isEmpty() ? platform::Size{} : thumbnailSizeForImageSize(upright, {box, box});
    const int width = static_cast<int>(size.width), height = static_cast<int>(size.height);
    if (width <= 0 || height <= 0) return platform::Image::blank(emptyThumbnailSide, emptyThumbnailSide);
    platform::Image thumbnail = platform::Image::blank(width, height);
    thumbnail.pixels = platform::drawImage(image, width, height, platform::BitmapLayout::Rgba8Premultiplied);
    unpremultiply(thumbnail.pixels);
    return thumbnail;
}
