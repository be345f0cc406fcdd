#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Geometry.h"

namespace platform {

// The pixels of one label texture: a line of white text in 16-bit luminance-alpha pixels, the
// luminance always 255 and the alpha the glyph coverage. Both sides are the box's rounded up to
// a power of two; the text is one line from the left edge with its top at the top row, UTF-8
// drawn through FreeType and clipped to the bitmap. Rows are top first.
struct SceneTextBitmap {
    // A side above this is refused rather than allocated.
    static constexpr int maxSide = 4096;

    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels; // width × height × 2 bytes: luminance, alpha

    // nullopt with the reason in `error` when a box side is not positive or too large.
    static std::optional<SceneTextBitmap> render(std::string_view utf8, Size box, std::string_view fontName,
                                                 float fontSize, std::string* error = nullptr);

    std::uint8_t alphaAt(int x, int y) const { return pixels[(static_cast<std::size_t>(y) * width + x) * 2 + 1]; }
    std::uint8_t luminanceAt(int x, int y) const { return pixels[(static_cast<std::size_t>(y) * width + x) * 2]; }
};

// The smallest power of two at or above `side` (1 for anything below 1).
int scenePowerOfTwoAbove(float side);

} // namespace platform
