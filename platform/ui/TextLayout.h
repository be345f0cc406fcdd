#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Geometry.h"

namespace platform {

struct TextLine {
    std::string text;
    float width = 0;
};

// Measuring and breaking text for labels and buttons, in points, with the fonts the renderer draws
// (FreeType through the shared TextRasterizer). "" is the system font.
class TextLayout {
public:
    static float lineHeight(std::string_view fontName, float fontSize);
    static Size measure(std::string_view text, std::string_view fontName, float fontSize);
    // Lines broken at newlines and between words so that each fits maxWidth (0: no limit); a word
    // wider than a whole line is broken between characters. With maxLines > 0 the last line
    // takes whatever is left.
    static std::vector<TextLine> wrap(std::string_view text, std::string_view fontName, float fontSize,
                                      float maxWidth, int maxLines);
    // The name the rasteriser resolves ("" becomes the system font's).
    static std::string_view fontFor(std::string_view fontName);
};

} // namespace platform
