#include "platform/media/Image.h"

namespace platform {

bool orientationSwapsAxes(ImageOrientation orientation)
{
    switch (orientation) {
    case ImageOrientation::Left:
    case ImageOrientation::LeftMirrored:
    case ImageOrientation::Right:
    case ImageOrientation::RightMirrored:
        return true;
    default:
        return false;
    }
}

Image Image::blank(int width, int height)
{
    Image image;
    image.width = image.codedWidth = width > 0 ? width : 0;
    image.height = image.codedHeight = height > 0 ? height : 0;
    image.pixels.assign(image.byteCount(), 0);
    return image;
}

int Image::uprightWidth() const
{
    return orientationSwapsAxes(orientation) ? codedHeight : codedWidth;
}

int Image::uprightHeight() const
{
    return orientationSwapsAxes(orientation) ? codedWidth : codedHeight;
}

} // namespace platform
