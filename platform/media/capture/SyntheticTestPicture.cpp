/*
 * Paints a picture computed wholly from its size and frame number, and reads that number back from
 * a row of samples. rowSpans describes a row as runs of one colour, and the two painters only fill
 * those runs, so the layout has one source for planar and BGRA buffers alike. image() goes through
 * draw() as well and then reorders the channels. decodeFrameCounter relies on the cell layout made
 * in rowSpans, so the two must change together.
 */
#include "platform/media/capture/SyntheticTestPicture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace platform {

namespace {

constexpr RGB8 kWhite{255, 255, 255};
constexpr RGB8 kBlack{0, 0, 0};
constexpr RGB8 kGrey{128, 128, 128};

int even(int value) { return value & ~1; }

struct Span {
    int x0, x1;
    RGB8 colour;
};

// The picture row by row as runs of one colour; every run starts and ends on an even column.
std::vector<Span> rowSpans(int y, std::uint32_t frame, int width, int height)
{
    const int m = SyntheticTestPicture::markSize(width, height);
    const int c = SyntheticTestPicture::counterHeight(height);
    std::vector<Span> spans;
    if (y < m) {
        // The block starts at 2m or later, which leaves a black gap at least m wide between it and
        // the white mark.
        int block = SyntheticTestPicture::movingBlockLeft(frame, width, height);
        spans = {{0, m, kWhite}, {m, block, kBlack}, {block, block + m, kGrey}, {block + m, width, kBlack}};
    } else if (y < height - c) {
        for (int j = 0; j < SyntheticTestPicture::kBarCount; ++j)
            spans.push_back({SyntheticTestPicture::barLeft(j, width), SyntheticTestPicture::barLeft(j + 1, width),
                             SyntheticTestPicture::barColors()[j]});
    } else {
        const int cells = SyntheticTestPicture::kCounterCells;
        const std::uint32_t value = frame % (1u << SyntheticTestPicture::kCounterBits);
        for (int i = 0; i < cells; ++i) {
            // Cell i carries bit 16 - i, so cell 1 holds bit 15 and cell 16 holds bit 0. Frame 5,
            // binary 101, lights cells 14 and 16 besides the white start cell.
            bool white = i == 0 || (i < cells - 1 && ((value >> (cells - 2 - i)) & 1u));
            int x0 = i == 0 ? 0 : even(i * width / cells);
            int x1 = i == cells - 1 ? width : even((i + 1) * width / cells);
            spans.push_back({x0, x1, white ? kWhite : kBlack});
        }
    }
    // Tiny pictures push runs past the right edge: at width 4, m is 2 and the block would cover
    // [4, 6). Clamping makes such runs empty, and using x0 as the lower bound for x1 keeps the
    // length given to memset from going negative.
    for (auto& span : spans) {
        span.x0 = std::clamp(span.x0, 0, width);
        span.x1 = std::clamp(span.x1, span.x0, width);
    }
    return spans;
}

void drawYCbCr(PixelBuffer& buffer, std::uint32_t frame)
{
    const int width = buffer.width(), height = buffer.height();
    const YCbCrMatrix matrix = buffer.ycbcrMatrix();
    const bool full = buffer.isFullRange();
    std::uint8_t* luma = buffer.baseAddress(0);
    std::uint8_t* chroma = buffer.baseAddress(1);
    for (int y = 0; y < height; ++y) {
        auto spans = rowSpans(y, frame, width, height);
        std::uint8_t* lumaRow = luma + y * buffer.bytesPerRow(0);
        // One chroma row serves two picture rows and takes its colours from the even one.
        std::uint8_t* chromaRow = (y % 2 == 0) ? chroma + (y / 2) * buffer.bytesPerRow(1) : nullptr;
        for (auto& span : spans) {
            auto value = SyntheticTestPicture::rgbToYCbCr(span.colour, matrix, full);
            std::memset(lumaRow + span.x0, value.y, span.x1 - span.x0);
            if (!chromaRow)
                continue;
            // Rounding both ends up gives a chroma pair to the run that holds its left pixel, so
            // neighbouring runs never write the same pair. With an odd width of 5, the last run
            // still reaches pair 2, which belongs to the lone last column.
            for (int x = (span.x0 + 1) / 2; x < (span.x1 + 1) / 2; ++x) {
                chromaRow[2 * x] = value.cb;
                chromaRow[2 * x + 1] = value.cr;
            }
        }
    }
}

void drawBGRA(PixelBuffer& buffer, std::uint32_t frame)
{
    for (int y = 0; y < buffer.height(); ++y) {
        std::uint8_t* row = buffer.baseAddress(0) + y * buffer.bytesPerRow(0);
        for (auto& span : rowSpans(y, frame, buffer.width(), buffer.height()))
            for (int x = span.x0; x < span.x1; ++x) {
                row[4 * x] = span.colour.b;
                row[4 * x + 1] = span.colour.g;
                row[4 * x + 2] = span.colour.r;
                row[4 * x + 3] = 255;
            }
    }
}

// Rounding comes before clamping, so a value such as 255.5 becomes 256 and then 255 instead of
// wrapping to 0 in the cast.
std::uint8_t clampRound(double value) { return std::uint8_t(std::clamp(std::lround(value), 0L, 255L)); }

} // namespace

const std::array<RGB8, SyntheticTestPicture::kBarCount>& SyntheticTestPicture::barColors()
{
    static const std::array<RGB8, kBarCount> colours = {{{191, 191, 191},
                                                         {191, 191, 0},
                                                         {0, 191, 191},
                                                         {0, 191, 0},
                                                         {191, 0, 191},
                                                         {191, 0, 0},
                                                         {0, 0, 191},
                                                         {0, 0, 0}}};
    return colours;
}

int SyntheticTestPicture::markSize(int width, int height) { return even(std::max(2, std::min(width, height) / 8)); }
int SyntheticTestPicture::counterHeight(int height) { return even(std::max(2, height / 12)); }
// The right edge of the last bar is the width itself: at width 641, even() would stop at 640 and
// leave the last column unpainted.
int SyntheticTestPicture::barLeft(int bar, int width) { return bar >= kBarCount ? width : even(bar * width / kBarCount); }

int SyntheticTestPicture::movingBlockLeft(std::uint32_t frame, int width, int height)
{
    const int m = markSize(width, height);
    const int travel = std::max(1, width - 3 * m);
    // For 640 x 480, m is 60 and travel is 460, so frame 10 puts the block at 120 + 40 = 160, and
    // frame 115 is back at 120. The 64-bit product keeps large frame numbers from overflowing
    // before the modulo.
    return even(2 * m + int((4ull * frame) % unsigned(travel)));
}

void SyntheticTestPicture::draw(PixelBuffer& buffer, std::uint32_t frame)
{
    buffer.lockBaseAddress();
    if (buffer.isPlanar())
        drawYCbCr(buffer, frame);
    else
        drawBGRA(buffer, frame);
    buffer.unlockBaseAddress();
}

Image SyntheticTestPicture::image(int width, int height, std::uint32_t frame)
{
    auto buffer = PixelBuffer::create(PixelFormat::BGRA, width, height);
    if (!buffer)
        return {};
    draw(*buffer, frame);
    Image picture = Image::blank(width, height);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* in = buffer->baseAddress(0) + std::size_t(y) * buffer->bytesPerRow(0);
        for (int x = 0; x < width; ++x, in += 4) {
            std::uint8_t* out = picture.pixel(x, y);
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
            out[3] = 255;
        }
    }
    return picture;
}

std::optional<std::uint32_t> SyntheticTestPicture::decodeFrameCounter(const std::uint8_t* samples, int count,
                                                                      int stride)
{
    if (!samples || count < kCounterCells || stride <= 0)
        return std::nullopt;
    auto cellIsWhite = [&](int cell) {
        // Sampling the middle of a cell keeps clear of its edges, which scaling may blur. With 640
        // samples, cell 0 is read at 17 and cell 17 at 622.
        int x = int((cell + 0.5) * count / kCounterCells);
        return samples[std::size_t(x) * stride] >= 128;
    };
    // The end cells differ in colour, so their order tells the reading direction; two equal ends
    // mean that this is not a counter row.
    const bool forward = cellIsWhite(0) && !cellIsWhite(kCounterCells - 1);
    const bool mirrored = !cellIsWhite(0) && cellIsWhite(kCounterCells - 1);
    if (!forward && !mirrored)
        return std::nullopt;
    // Bits are gathered from the most significant down. A mirrored row is read from cell 16 back
    // to cell 1, which restores the same order.
    std::uint32_t value = 0;
    for (int bit = 1; bit <= kCounterBits; ++bit)
        value = (value << 1) | (cellIsWhite(forward ? bit : kCounterCells - 1 - bit) ? 1u : 0u);
    return value;
}

YCbCr8 SyntheticTestPicture::rgbToYCbCr(RGB8 rgb, YCbCrMatrix matrix, bool fullRange)
{
    const double kr = matrix == YCbCrMatrix::ITU_R_709 ? 0.2126 : 0.299;
    const double kb = matrix == YCbCrMatrix::ITU_R_709 ? 0.0722 : 0.114;
    const double r = rgb.r / 255.0, g = rgb.g / 255.0, b = rgb.b / 255.0;
    const double y = kr * r + (1 - kr - kb) * g + kb * b;
    // The divisors scale both differences to -0.5 to 0.5. Pure red in full range has pr = 0.5, so
    // Cr comes to 255.5 and needs the clamp; white in video range gives 16 + 219 = 235 with both
    // chroma values at 128.
    const double pb = (b - y) / (2 * (1 - kb));
    const double pr = (r - y) / (2 * (1 - kr));
    if (fullRange)
        return {clampRound(255 * y), clampRound(128 + 255 * pb), clampRound(128 + 255 * pr)};
    return {clampRound(16 + 219 * y), clampRound(128 + 224 * pb), clampRound(128 + 224 * pr)};
}

} // namespace platform
