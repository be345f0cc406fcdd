/*
 * Checks the converters that fill NV12 buffers, one from YUYV samples and one from JPEG data,
 * against input built in memory whose right answer can be worked out by hand. makeYUYV derives
 * samples from their position and makeJPEG compresses flat blocks of known colour. Accepting tests
 * convert and read single samples back through lumaAt, cbAt and crAt, exactly for YUYV and within
 * a tolerance for JPEG. Refusing tests expect false for data or destinations that do not fit.
 */
#include "platform/media/capture/MJPEGToNV12.h"
#include "platform/media/capture/PixelBuffer.h"
#include "platform/media/capture/YUYVToNV12.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <jpeglib.h>

#include <array>
#include <cstdlib>
#include <vector>

using namespace platform;

namespace {

int lumaAt(const PixelBuffer& buffer, int x, int y) { return buffer.baseAddress(0)[y * buffer.bytesPerRow(0) + x]; }
// Chroma coordinates count 2 x 2 pixel groups, so pixel (6, 2) has its colour at cx 3, cy 1. Plane
// 1 interleaves the pairs, Cb first and Cr in the next byte.
int cbAt(const PixelBuffer& buffer, int cx, int cy) { return buffer.baseAddress(1)[cy * buffer.bytesPerRow(1) + 2 * cx]; }
int crAt(const PixelBuffer& buffer, int cx, int cy)
{
    return buffer.baseAddress(1)[cy * buffer.bytesPerRow(1) + 2 * cx + 1];
}

// A YUYV picture whose samples encode their position, rows padded to `stride` bytes.
std::vector<std::uint8_t> makeYUYV(int width, int height, std::size_t stride)
{
    std::vector<std::uint8_t> data(stride * height, 0xEE);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; x += 2) {
            // Four bytes carry two pixels as Y0, Cb, Y1, Cr: at x = 2, y = 1 they are 28, 106, 29
            // and 194. The width has to be even.
            std::uint8_t* p = &data[y * stride + 2 * x];
            p[0] = std::uint8_t(16 + x + 10 * y);
            p[1] = std::uint8_t(100 + 4 * y + x);
            p[2] = std::uint8_t(17 + x + 10 * y);
            p[3] = std::uint8_t(200 - 4 * y - x);
        }
    return data;
}

// A baseline JPEG of uniform 16 x 16 blocks given directly as full-range YCbCr, 4:4:4, quality 100.
std::vector<std::uint8_t> makeJPEG(int width, int height, const std::vector<std::array<std::uint8_t, 3>>& blocks)
{
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    // The error handler has to be in place before jpeg_create_compress, which may already report
    // through it.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* output = nullptr;
    unsigned long size = 0;
    // Given a null pointer and zero size, libjpeg allocates the output with malloc. Pointer and
    // size are final only after jpeg_finish_compress, and the memory is the caller's to free.
    jpeg_mem_dest(&info, &output, &size);
    info.image_width = width;
    info.image_height = height;
    info.input_components = 3;
    info.in_color_space = JCS_YCbCr;
    jpeg_set_defaults(&info);
    jpeg_set_colorspace(&info, JCS_YCbCr);
    // The colour setup gives luma 2 x 2 sampling, so the factors are set to 1 after it; set
    // earlier they would be overwritten and the chroma subsampled.
    for (int c = 0; c < 3; ++c)
        info.comp_info[c].h_samp_factor = info.comp_info[c].v_samp_factor = 1;
    jpeg_set_quality(&info, 100, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<std::uint8_t> row(width * 3);
    // The width has to be a multiple of 16: at width 40 this gives 2, and x = 32 would pick the
    // first block of the next row.
    const int blocksPerRow = width / 16;
    while (info.next_scanline < info.image_height) {
        int y = int(info.next_scanline);
        for (int x = 0; x < width; ++x) {
            auto& value = blocks[(y / 16) * blocksPerRow + x / 16];
            std::copy(value.begin(), value.end(), &row[x * 3]);
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::vector<std::uint8_t> jpeg(output, output + size);
    std::free(output);
    return jpeg;
}

} // namespace

TEST(YUYVToNV12, RepacksLumaAndAveragesChromaOverRowPairs)
{
    const int width = 8, height = 4;
    const std::size_t stride = width * 2 + 12;
    auto yuyv = makeYUYV(width, height, stride);
    auto nv12 = PixelBuffer::create(PixelFormat::NV12VideoRange, width, height, 5);
    ASSERT_TRUE(convertYUYVToNV12(yuyv.data(), yuyv.size(), stride, width, height, *nv12));

    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            EXPECT_EQ(lumaAt(*nv12, x, y), 16 + (x & ~1) + (x & 1) + 10 * y) << x << "," << y;
    for (int cy = 0; cy < height / 2; ++cy)
        for (int cx = 0; cx < width / 2; ++cx) {
            // At x = 0, rows 0 and 1 carry Cb 100 and 104, which average to 102, and Cr 200 and
            // 196, which average to 198.
            const int x = 2 * cx, top = 2 * cy, bottom = top + 1;
            EXPECT_EQ(cbAt(*nv12, cx, cy), ((100 + 4 * top + x) + (100 + 4 * bottom + x) + 1) / 2);
            EXPECT_EQ(crAt(*nv12, cx, cy), ((200 - 4 * top - x) + (200 - 4 * bottom - x) + 1) / 2);
        }
}

TEST(YUYVToNV12, OddHeightTakesTheLastRowsChromaAsItIs)
{
    const int width = 4, height = 3;
    auto yuyv = makeYUYV(width, height, width * 2);
    auto nv12 = PixelBuffer::create(PixelFormat::NV12VideoRange, width, height);
    ASSERT_TRUE(convertYUYVToNV12(yuyv.data(), yuyv.size(), width * 2, width, height, *nv12));
    // Row 2 has no partner below it. Its second pixel pair holds luma 38 and 39, Cb 110 and Cr
    // 190.
    EXPECT_EQ(lumaAt(*nv12, 3, 2), 17 + 2 + 20);
    EXPECT_EQ(cbAt(*nv12, 1, 1), 100 + 8 + 2);
    EXPECT_EQ(crAt(*nv12, 1, 1), 200 - 8 - 2);
}

TEST(YUYVToNV12, FullRangeDestinationStretchesTheSamples)
{
    std::vector<std::uint8_t> yuyv = {16, 16, 235, 240, 16, 16, 235, 240};
    auto nv12 = PixelBuffer::create(PixelFormat::NV12FullRange, 2, 2);
    ASSERT_TRUE(convertYUYVToNV12(yuyv.data(), yuyv.size(), 4, 2, 2, *nv12));
    EXPECT_EQ(lumaAt(*nv12, 0, 0), 0);
    EXPECT_EQ(lumaAt(*nv12, 1, 1), 255);
    EXPECT_EQ(cbAt(*nv12, 0, 0), 0);
    EXPECT_EQ(crAt(*nv12, 0, 0), 255);
}

TEST(YUYVToNV12, RefusesInputThatDoesNotFit)
{
    auto nv12 = PixelBuffer::create(PixelFormat::NV12VideoRange, 8, 4);
    auto bgra = PixelBuffer::create(PixelFormat::BGRA, 8, 4);
    auto yuyv = makeYUYV(8, 4, 16);
    // The whole picture takes 16 * 4 = 64 bytes, so the first case is one byte short, and a stride
    // of 14 cannot hold 8 pixels of two bytes each. In the last two cases the data suffices and
    // only the destination is unsuitable.
    struct Case {
        const char* name;
        std::size_t size, stride;
        int width, height;
        PixelBuffer* destination;
    } cases[] = {
        {"short data", yuyv.size() - 1, 16, 8, 4, nv12.get()},
        {"stride below the row", yuyv.size(), 14, 8, 4, nv12.get()},
        {"odd width", yuyv.size(), 16, 7, 4, nv12.get()},
        {"size differs from destination", yuyv.size(), 16, 8, 2, nv12.get()},
        {"four-byte destination", yuyv.size(), 16, 8, 4, bgra.get()},
    };
    for (auto& c : cases)
        EXPECT_FALSE(convertYUYVToNV12(yuyv.data(), c.size, c.stride, c.width, c.height, *c.destination)) << c.name;
}

TEST(MJPEGToNV12, RescalesFullRangeSamplesToVideoRange)
{
    // Full-range extremes and mid values, each a 16 x 16 block; expected video-range results.
    struct Block {
        std::array<std::uint8_t, 3> ycbcr;
        // Luma follows 16 + 219 * Y / 255, so 200 gives 187.8, rounded to 188. Chroma follows 16 +
        // 224 * C / 255, so 60 gives 68.7, rounded to 69.
        int y, cb, cr;
    } blocks[] = {
        {{0, 0, 255}, 16, 16, 240},
        {{255, 255, 0}, 235, 240, 16},
        {{128, 128, 128}, 126, 128, 128},
        {{200, 60, 180}, 188, 69, 174},
    };
    std::vector<std::array<std::uint8_t, 3>> values;
    for (auto& block : blocks)
        values.push_back(block.ycbcr);
    const int width = 64, height = 16;
    auto jpeg = makeJPEG(width, height, values);

    auto nv12 = PixelBuffer::create(PixelFormat::NV12VideoRange, width, height, 8);
    ASSERT_TRUE(convertMJPEGToNV12(jpeg.data(), jpeg.size(), *nv12));
    const int tolerance = 2; // JPEG quantisation at quality 100
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(lumaAt(*nv12, 16 * i + 8, 8), blocks[i].y, tolerance) << i;
        EXPECT_NEAR(cbAt(*nv12, 8 * i + 4, 4), blocks[i].cb, tolerance) << i;
        EXPECT_NEAR(crAt(*nv12, 8 * i + 4, 4), blocks[i].cr, tolerance) << i;
    }

    // JPEG samples already span the full range, so here the extremes of the first two blocks have
    // to arrive unscaled.
    auto full = PixelBuffer::create(PixelFormat::NV12FullRange, width, height);
    ASSERT_TRUE(convertMJPEGToNV12(jpeg.data(), jpeg.size(), *full));
    EXPECT_NEAR(lumaAt(*full, 8, 8), 0, tolerance);
    EXPECT_NEAR(lumaAt(*full, 24, 8), 255, tolerance);
    EXPECT_NEAR(crAt(*full, 4, 4), 255, tolerance);
}

TEST(MJPEGToNV12, RefusesBrokenDataAndOtherSizes)
{
    auto jpeg = makeJPEG(32, 16, {{{100, 120, 140}}, {{100, 120, 140}}});
    auto rightSize = PixelBuffer::create(PixelFormat::NV12VideoRange, 32, 16);
    auto otherSize = PixelBuffer::create(PixelFormat::NV12VideoRange, 32, 32);
    auto bgra = PixelBuffer::create(PixelFormat::BGRA, 32, 16);
    std::vector<std::uint8_t> garbage(jpeg.size(), 0x5A);
    // Twenty bytes cover the start marker and the JFIF segment, 2 + 18, so the data opens like a
    // JPEG but ends before the picture size.
    std::vector<std::uint8_t> headerOnly(jpeg.begin(), jpeg.begin() + 20);

    EXPECT_TRUE(convertMJPEGToNV12(jpeg.data(), jpeg.size(), *rightSize));
    EXPECT_FALSE(convertMJPEGToNV12(jpeg.data(), jpeg.size(), *otherSize));
    EXPECT_FALSE(convertMJPEGToNV12(jpeg.data(), jpeg.size(), *bgra));
    EXPECT_FALSE(convertMJPEGToNV12(garbage.data(), garbage.size(), *rightSize));
    EXPECT_FALSE(convertMJPEGToNV12(headerOnly.data(), headerOnly.size(), *rightSize));
    EXPECT_FALSE(convertMJPEGToNV12(nullptr, 0, *rightSize));
}
