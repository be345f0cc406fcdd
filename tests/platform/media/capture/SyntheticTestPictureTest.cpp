/*
 * Checks the synthetic camera picture that other capture tests compare against: its colour bars,
 * orientation mark, moving block and the frame counter in its bottom rows. Most tests draw into a
 * PixelBuffer and read samples back, taking the positions from the picture's own layout functions.
 * The colour conversion is checked separately against fixed numbers, since the bar test relies on
 * it for its expected values.
 */
#include "platform/media/capture/CaptureTypes.h"
#include "platform/media/capture/SyntheticTestPicture.h"

#include <gtest/gtest.h>

#include <vector>

using namespace platform;

namespace {

std::vector<std::uint8_t> lumaRow(const PixelBuffer& buffer, int y)
{
    // Copies just the visible width, so row padding never reaches the decoder or the reversed
    // copy.
    const std::uint8_t* row = buffer.baseAddress(0) + y * buffer.bytesPerRow(0);
    return std::vector<std::uint8_t>(row, row + buffer.width());
}

} // namespace

TEST(SyntheticTestPicture, FrameCounterRoundTripsForwardAndMirrored)
{
    // The counter wraps at 65536: frame 65536 reads as 0 and 65536 + 77 as 77.
    const std::uint32_t frames[] = {0, 1, 2, 0x5A5A, 0x8001, 65535, 65536, 65536 + 77};
    for (auto size : {PixelSize{480, 360}, PixelSize{1920, 1080}, PixelSize{130, 98}}) {
        auto buffer = PixelBuffer::create(PixelFormat::NV12VideoRange, size.width, size.height, 64);
        for (auto frame : frames) {
            SyntheticTestPicture::draw(*buffer, frame);
            auto row = lumaRow(*buffer, size.height - 1);
            auto forward = SyntheticTestPicture::decodeFrameCounter(row.data(), int(row.size()), 1);
            // The reversed row stands for a mirrored camera picture. The decoder is not told the
            // direction, yet has to return the same number.
            std::vector<std::uint8_t> mirrored(row.rbegin(), row.rend());
            auto backward = SyntheticTestPicture::decodeFrameCounter(mirrored.data(), int(mirrored.size()), 1);
            ASSERT_TRUE(forward && backward) << size.width << " frame " << frame;
            EXPECT_EQ(*forward, frame % 65536);
            EXPECT_EQ(*backward, frame % 65536);
        }
    }
}

TEST(SyntheticTestPicture, FrameCounterReadsFromOneChannelOfRGBA)
{
    auto buffer = PixelBuffer::create(PixelFormat::BGRA, 360, 240);
    SyntheticTestPicture::draw(*buffer, 1234);
    const std::uint8_t* lastRow = buffer->baseAddress(0) + 239 * buffer->bytesPerRow(0);
    // The arguments are a first sample, a count of pixels and the step between samples. Starting
    // at byte 1 with step 4 reads the green channel of BGRA.
    EXPECT_EQ(SyntheticTestPicture::decodeFrameCounter(lastRow + 1, 360, 4), 1234u);
}

TEST(SyntheticTestPicture, DecodingRefusesRowsWithoutTheCounterFrame)
{
    std::vector<std::uint8_t> allWhite(180, 235), allBlack(180, 16);
    EXPECT_FALSE(SyntheticTestPicture::decodeFrameCounter(allWhite.data(), 180, 1));
    EXPECT_FALSE(SyntheticTestPicture::decodeFrameCounter(allBlack.data(), 180, 1));
    // Ten samples are too few to hold the counter, whatever their values.
    EXPECT_FALSE(SyntheticTestPicture::decodeFrameCounter(allWhite.data(), 10, 1));
}

TEST(SyntheticTestPicture, ConvertsKnownColoursByMatrixAndRange)
{
    // Red under 601 gives luma 16 + 219 * 0.299 = 81.5, stored as 81, and under 709 16 + 219 *
    // 0.2126 = 62.6, stored as 63. The blue case shows that None is treated as 601, as 709 would
    // give luma 32. Full-range red has Cr 128 + 127.5, which has to stop at 255 and not wrap.
    struct Case {
        RGB8 rgb;
        YCbCrMatrix matrix;
        bool full;
        YCbCr8 expected;
    } cases[] = {
        {{255, 255, 255}, YCbCrMatrix::ITU_R_601, false, {235, 128, 128}},
        {{0, 0, 0}, YCbCrMatrix::ITU_R_709, false, {16, 128, 128}},
        {{255, 0, 0}, YCbCrMatrix::ITU_R_601, false, {81, 90, 240}},
        {{255, 0, 0}, YCbCrMatrix::ITU_R_709, false, {63, 102, 240}},
        {{0, 0, 255}, YCbCrMatrix::None, false, {41, 240, 110}},
        {{255, 255, 255}, YCbCrMatrix::ITU_R_601, true, {255, 128, 128}},
        {{255, 0, 0}, YCbCrMatrix::ITU_R_601, true, {76, 85, 255}},
    };
    for (auto& c : cases)
        EXPECT_EQ(SyntheticTestPicture::rgbToYCbCr(c.rgb, c.matrix, c.full), c.expected)
            << int(c.rgb.r) << "," << int(c.rgb.g) << "," << int(c.rgb.b) << " full " << c.full;
}

TEST(SyntheticTestPicture, DrawsBarsMarkAndMovingBlockWhereDocumented)
{
    const int width = 320, height = 240;
    for (auto matrix : {YCbCrMatrix::ITU_R_601, YCbCrMatrix::ITU_R_709}) {
        auto buffer = PixelBuffer::create(PixelFormat::NV12VideoRange, width, height, 64);
        buffer->setYCbCrMatrix(matrix);
        SyntheticTestPicture::draw(*buffer, 5);
        const int m = SyntheticTestPicture::markSize(width, height);
        const int barRow = height / 2;
        for (int bar = 0; bar < SyntheticTestPicture::kBarCount; ++bar) {
            // The middle of a bar keeps clear of its edges. The last bar also asks for
            // barLeft(kBarCount), so that value has to be its right end.
            const int x = (SyntheticTestPicture::barLeft(bar, width) + SyntheticTestPicture::barLeft(bar + 1, width)) / 2;
            auto expected = SyntheticTestPicture::rgbToYCbCr(SyntheticTestPicture::barColors()[bar], matrix, false);
            // Halving and doubling x steps back to the Cb byte of its pair: x = 61 gives offset
            // 60.
            const std::uint8_t* chroma = buffer->baseAddress(1) + (barRow / 2) * buffer->bytesPerRow(1) + (x / 2) * 2;
            EXPECT_EQ(buffer->baseAddress(0)[barRow * buffer->bytesPerRow(0) + x], expected.y) << "bar " << bar;
            EXPECT_EQ(chroma[0], expected.cb) << "bar " << bar;
            EXPECT_EQ(chroma[1], expected.cr) << "bar " << bar;
        }
        auto topRow = lumaRow(*buffer, 1);
        EXPECT_EQ(topRow[1], 235) << "orientation mark, top left";
        EXPECT_EQ(topRow[m + 1], 16);
        EXPECT_EQ(topRow[width - 2], 16) << "no mark at the top right";
        // This row lies just above the counter strip. A picture turned upside down or flipped
        // would show the mark near here.
        EXPECT_EQ(lumaRow(*buffer, height - 1 - SyntheticTestPicture::counterHeight(height))[1], 
                  SyntheticTestPicture::rgbToYCbCr(SyntheticTestPicture::barColors()[0], matrix, false).y)
            << "the bottom left is a bar, not the mark";
        const int block = SyntheticTestPicture::movingBlockLeft(5, width, height);
        EXPECT_EQ(block, 2 * m + 20);
        // Grey has the same luma under both matrices, 16 + 219 * 128 / 255 = 126 rounded.
        EXPECT_EQ(topRow[block + 1], SyntheticTestPicture::rgbToYCbCr({128, 128, 128}, matrix, false).y);
    }
    EXPECT_NE(SyntheticTestPicture::movingBlockLeft(6, width, height),
              SyntheticTestPicture::movingBlockLeft(5, width, height));
}

TEST(SyntheticTestPicture, BGRAPictureCarriesTheBarColours)
{
    auto buffer = PixelBuffer::create(PixelFormat::BGRA, 160, 120, 16);
    SyntheticTestPicture::draw(*buffer, 0);
    for (int bar = 0; bar < SyntheticTestPicture::kBarCount; ++bar) {
        const int x = SyntheticTestPicture::barLeft(bar, 160) + 2;
        const std::uint8_t* p = buffer->baseAddress(0) + 60 * buffer->bytesPerRow(0) + 4 * x;
        auto colour = SyntheticTestPicture::barColors()[bar];
        EXPECT_EQ((RGB8{p[2], p[1], p[0]}), colour) << "bar " << bar;
        EXPECT_EQ(p[3], 255);
    }
}
