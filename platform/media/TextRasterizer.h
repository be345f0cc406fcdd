#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>

#include "platform/foundation/Geometry.h"

namespace platform {

// Measures and draws one line of text into an 8-bit coverage buffer, on FreeType. Font names are
// those the interface asks for ("Helvetica", "Helvetica Neue", "Helvetica-Bold"): the Helvetica
// family is the interface's own sans from the bundle (regular, bold and their obliques); other
// names, and the Helvetica family when the bundle has no font, resolve through fontconfig to the
// best installed match, a sans-serif for the Helvetica family. Sizes are in pixels. Thread-safe.
class TextRasterizer {
public:
    static TextRasterizer& shared();
    ~TextRasterizer();

    // Width: the sum of the glyph advances; height: the font's line height (ascender to descender).
    Size measure(std::string_view utf8, std::string_view fontName, float size);

    // Draws white glyphs (coverage 0..255, composited over what the buffer holds) with the top left
    // of the line box at (x, y) in buffer pixels. Rows are top first unless bottomRowFirst.
    void draw(std::string_view utf8, std::string_view fontName, float size, std::uint8_t* buffer, int width,
              int height, int rowBytes, float x, float y, bool bottomRowFirst = false);

    // The font file a name resolves to (empty when neither the bundle nor fontconfig has one).
    std::filesystem::path fontFile(std::string_view fontName);

    TextRasterizer(const TextRasterizer&) = delete;
    TextRasterizer& operator=(const TextRasterizer&) = delete;

private:
    TextRasterizer();
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace platform
