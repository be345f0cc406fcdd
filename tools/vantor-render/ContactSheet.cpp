/*
 * Builds one picture out of many: the constructor sizes the sheet for the whole count and paints
 * it grey, then each place call copies a picture into its cell and blends the label into the strip
 * below.
 */
#include "ContactSheet.h"

#include <algorithm>
#include <vector>

#include "platform/media/TextRasterizer.h"

namespace {

constexpr int gap = 6;
constexpr int labelHeight = 16;
constexpr float labelSize = 11;
constexpr std::uint8_t sheetGrey = 40;

} // namespace

// columns_ is declared ahead of picture_ because the sheet's size is computed from it. Five cells
// in three columns give (5 + 2) / 3 = 2 rows.
ContactSheet::ContactSheet(int count, int columns, PixelSize cell)
    : columns_(std::min(columns, std::max(count, 1))), cell_(cell),
      picture_(platform::Image::blank(columns_ * (cell.width + gap) + gap,
                                      (count + columns_ - 1) / columns_ * (cell.height + labelHeight + gap) + gap)) {
    for (std::size_t i = 0; i < picture_.pixels.size(); ++i) picture_.pixels[i] = i % 4 == 3 ? 255 : sheetGrey;
}

void ContactSheet::place(int index, const platform::Image& drawn, const std::string& label) {
    const int left = gap + index % columns_ * (cell_.width + gap);
    const int top = gap + index / columns_ * (cell_.height + labelHeight + gap);
    // A picture smaller than the cell sits at its top left, with the grey left showing around it.
    for (int y = 0; y < std::min(drawn.height, cell_.height); ++y)
        std::copy_n(drawn.pixel(0, y), std::size_t(std::min(drawn.width, cell_.width)) * 4, picture_.pixel(left, top + y));
    write(label, left, top + cell_.height);
}

// White text on the sheet's grey, clipped to the cell's width.
void ContactSheet::write(const std::string& label, int left, int top) {
    std::vector<std::uint8_t> coverage(std::size_t(cell_.width) * labelHeight, 0);
    platform::TextRasterizer::shared().draw(label, "Helvetica", labelSize, coverage.data(), cell_.width, labelHeight,
                                            cell_.width, 2, 1);
    for (int y = 0; y < labelHeight; ++y)
        for (int x = 0; x < cell_.width; ++x) {
            const int a = coverage[std::size_t(y) * cell_.width + x];
            std::uint8_t* p = picture_.pixel(left + x, top + y);
            // Coverage 128 over grey 40 gives (40 * 127 + 255 * 128) / 255 = 147.
            for (int c = 0; c < 3; ++c) p[c] = std::uint8_t((p[c] * (255 - a) + 255 * a) / 255);
        }
}
