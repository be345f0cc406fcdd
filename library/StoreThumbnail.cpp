/*
 * Draws the small copy of a picture that a store keeps beside it, sized from the picture's upright
 * dimensions.
 */
#include "library/StoreThumbnail.h"

#include <algorithm>

#include "capture/writers/PictureSizing.h"
#include "platform/media/ImageDrawing.h"

namespace {

constexpr int emptyThumbnailSide = 10;

} // namespace

platform::Image makeThumbnailFromImage(const platform::Image& image, float box) {
    // A 4000 x 3000 image whose orientation swaps the axes is measured as 3000 x 4000.
    const bool turned = platform::orientationSwapsAxes(image.orientation);
    const platform::Size upright{static_cast<float>(turned ? image.height : image.width),
                                 static_cast<float>(turned ? image.width : image.height)};
    const platform::Size size = image.isEmpty() ? platform::Size{} : thumbnailSizeForImageSize(upright, {box, box});
    const int width = static_cast<int>(size.width), height = static_cast<int>(size.height);
    // Casting cuts fractions off, so a side below one pixel counts as empty too.
    if (width <= 0 || height <= 0) return platform::Image::blank(emptyThumbnailSide, emptyThumbnailSide);
    return platform::drawnImage(image, width, height);
}
