#include "platform/scenegraph/SceneTextBitmap.h"

#include <cmath>

#include "platform/media/TextRasterizer.h"

namespace platform {

int scenePowerOfTwoAbove(float side)
{
    int power = 1;
    while (power < side && power < (1 << 30))
        power <<= 1;
    return power;
}

std::optional<SceneTextBitmap> SceneTextBitmap::render(std::string_view utf8, Size box, std::string_view fontName,
                                                       float fontSize, std::string* error)
{
    if (!(box.width > 0) || !(box.height > 0) || !(box.width <= maxSide) || !(box.height <= maxSide)) {
        if (error != nullptr)
            *error = "SceneTextBitmap: a text box of " + std::to_string(box.width) + " x " +
                     std::to_string(box.height) + " cannot be drawn";
        return std::nullopt;
    }
    SceneTextBitmap bitmap;
    bitmap.width = scenePowerOfTwoAbove(box.width);
    bitmap.height = scenePowerOfTwoAbove(box.height);
    const std::size_t count = static_cast<std::size_t>(bitmap.width) * bitmap.height;
    bitmap.pixels.assign(count * 2, 0);
    // The grey coverage goes into the first half of the buffer, one byte a pixel; the rasteriser
    // clips every glyph to the bitmap, so text larger than the box never leaves it.
    TextRasterizer::shared().draw(utf8, fontName, fontSize, bitmap.pixels.data(), bitmap.width, bitmap.height,
                                  bitmap.width, 0, 0);
    // Widened in place from the last pixel back, so no grey byte is overwritten before it is read.
    for (std::size_t i = count; i-- > 0;) {
        const std::uint8_t coverage = bitmap.pixels[i];
        bitmap.pixels[i * 2] = 255;
        bitmap.pixels[i * 2 + 1] = coverage;
    }
    return bitmap;
}

} // namespace platform
