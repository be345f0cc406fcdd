#pragma once

#include "platform/media/Image.h"
#include "platform/media/capture/PixelBuffer.h"

#include <array>
#include <cstdint>
#include <optional>

namespace platform {

struct RGB8 {
    std::uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const RGB8&, const RGB8&) = default;
};

struct YCbCr8 {
    std::uint8_t y = 0, cb = 0, cr = 0;
    friend bool operator==(const YCbCr8&, const YCbCr8&) = default;
};

// The synthetic camera's picture: deterministic, so tests can check colours, orientation, motion
// and which frame reached the screen. For a picture of W x H (the first row is the top):
//
//   rows [0, m)           the top band, black, with
//                         - the orientation mark: a white square [0, m) x [0, m) in the top-left corner;
//                         - the moving block: a grey (128, 128, 128) square m wide at
//                           x = 2m + (4 * frame) mod max(1, W - 3m), stepping 4 pixels a frame;
//   rows [m, H - c)       eight vertical colour bars, bar j over x in [x(j), x(j + 1)) with
//                         x(j) = even(j * W / 8), in the order and RGB values of barColors():
//                         75 % white (191, 191, 191), yellow (191, 191, 0), cyan (0, 191, 191),
//                         green (0, 191, 0), magenta (191, 0, 191), red (191, 0, 0),
//                         blue (0, 0, 191), black (0, 0, 0);
//   rows [H - c, H)       the frame counter: 18 cells, cell i over [even(i * W / 18), even((i + 1) * W / 18));
//                         cell 0 is white, cell 17 black, and cells 1 to 16 carry the frame number
//                         modulo 65536, most significant bit first, white for 1 and black for 0.
//
// where m = even(max(2, min(W, H) / 8)), c = even(max(2, H / 12)) and even(v) rounds down to an
// even number, so every edge falls between chroma samples. White is (255, 255, 255), black (0, 0, 0).
// YCbCr pictures carry the values of rgbToYCbCr for their matrix (none counts as BT.601) and range.
class SyntheticTestPicture {
public:
    static constexpr int kBarCount = 8;
    static constexpr int kCounterCells = 18;
    static constexpr int kCounterBits = 16;

    static const std::array<RGB8, kBarCount>& barColors();
    static int markSize(int width, int height);
    static int counterHeight(int height);
    static int barLeft(int bar, int width);
    static int movingBlockLeft(std::uint32_t frame, int width, int height);

    // Draws frame number `frame` into the buffer in its format, matrix and range.
    static void draw(PixelBuffer& buffer, std::uint32_t frame);
    // Frame number `frame` as an opaque RGBA picture, rows top first; empty for an empty size.
    static Image image(int width, int height, std::uint32_t frame);

    // Reads the counter back from `count` samples across the counter band (grey levels or one colour
    // channel, `stride` bytes apart). A row read mirrored decodes too; the answer is empty when the
    // start and end cells are not one white and one black.
    static std::optional<std::uint32_t> decodeFrameCounter(const std::uint8_t* samples, int count, int stride);

    // Rounded, clamped conversion with Kr, Kb of BT.601 (0.299, 0.114) or BT.709 (0.2126, 0.0722).
    static YCbCr8 rgbToYCbCr(RGB8 rgb, YCbCrMatrix matrix, bool fullRange);
};

} // namespace platform
