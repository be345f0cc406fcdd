/*
 * Draws the synthetic test picture and packs it into the bytes a webcam would deliver. Both raw
 * formats start from one NV12 picture: NV12 copies its planes line by line, YUYV interleaves them.
 * MJPEG starts from a BGRA picture instead, which libjpeg compresses in memory before the Huffman
 * tables are cut out. The raw formats need an even width and height and lines long enough for the
 * picture.
 */
#include "tests/support/FakeWebcamFrames.h"

#include "platform/media/capture/PixelBuffer.h"
#include "platform/media/capture/SyntheticTestPicture.h"

#include <cstdlib>
#include <cstring>
#include <jpeglib.h>
#include <linux/videodev2.h>
#include <memory>

using platform::PixelBuffer;
using platform::PixelFormat;
using platform::SyntheticTestPicture;

namespace {

// What a camera of this kind sends: every segment but the Huffman tables, which the decoder must
// supply itself.
std::vector<std::uint8_t> withoutHuffmanTables(const std::vector<std::uint8_t>& jpeg)
{
    // The start-of-image marker is two bytes without a length, so it is copied before the walk
    // over the segments begins.
    std::vector<std::uint8_t> out(jpeg.begin(), jpeg.begin() + 2);
    std::size_t at = 2;
    while (at + 4 <= jpeg.size() && jpeg[at] == 0xFF) {
        const std::uint8_t marker = jpeg[at + 1];
        // Big-endian, and counting its own two bytes but not the marker's: 0x00 0x43 is 67, so the
        // next segment starts 69 bytes on.
        const std::size_t length = std::size_t(jpeg[at + 2]) << 8 | jpeg[at + 3];
        if (marker == 0xDA) // the scan runs to the end
            break;
        // 0xC4 marks a Huffman table segment; it is left out of the copy but still stepped over
        // below.
        if (marker != 0xC4)
            out.insert(out.end(), jpeg.begin() + long(at), jpeg.begin() + long(at + 2 + length));
        at += 2 + length;
    }
    // Compressed scan data has no segment lengths to follow, so everything from the scan header on
    // is copied as it stands.
    out.insert(out.end(), jpeg.begin() + long(at), jpeg.end());
    return out;
}

std::shared_ptr<PixelBuffer> testPicturePlanes(int width, int height, std::uint32_t frame)
{
    auto planes = PixelBuffer::create(PixelFormat::NV12VideoRange, width, height);
    planes->setYCbCrMatrix(platform::YCbCrMatrix::ITU_R_601);
    SyntheticTestPicture::draw(*planes, frame);
    return planes;
}

// Both planes one after the other, every line padded to `bytesPerLine`.
std::vector<std::uint8_t> nv12Frame(int width, int height, std::size_t bytesPerLine, std::uint32_t frame)
{
    auto planes = testPicturePlanes(width, height, frame);
    // Chroma has half as many lines as luma: a height of 480 gives 480 + 240 lines. The fill
    // remains visible in the padding.
    std::vector<std::uint8_t> bytes(bytesPerLine * std::size_t(height + height / 2), 0xA5);
    // Chroma starts at line `height`. Its lines are also `width` bytes long, as half the samples
    // carry two bytes each.
    for (int plane = 0; plane < 2; ++plane)
        for (int y = 0; y < planes->planeHeight(plane); ++y)
            std::memcpy(bytes.data() + (std::size_t(plane * height) + y) * bytesPerLine,
                        planes->baseAddress(plane) + std::size_t(y) * planes->bytesPerRow(plane), std::size_t(width));
    return bytes;
}

std::vector<std::uint8_t> yuyvFrame(int width, int height, std::size_t bytesPerLine, std::uint32_t frame)
{
    auto planes = testPicturePlanes(width, height, frame);
    // Padding holds what the driver left there, never picture.
    std::vector<std::uint8_t> bytes(bytesPerLine * std::size_t(height), 0xA5);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* luma = planes->baseAddress(0) + std::size_t(y) * planes->bytesPerRow(0);
        const std::uint8_t* chroma = planes->baseAddress(1) + std::size_t(y / 2) * planes->bytesPerRow(1);
        std::uint8_t* line = bytes.data() + std::size_t(y) * bytesPerLine;
        // Two pixels share four bytes: luma, Cb, luma, Cr. At x = 2 they fill bytes 4 to 7, with
        // Cb from chroma[2] and Cr from chroma[3].
        for (int x = 0; x < width; x += 2) {
            line[2 * x] = luma[x];
            line[2 * x + 1] = chroma[x];
            line[2 * x + 2] = luma[x + 1];
            line[2 * x + 3] = chroma[x + 1];
        }
    }
    return bytes;
}

// As webcams encode: chroma halved across only (4:2:2).
std::vector<std::uint8_t> mjpegFrame(int width, int height, std::uint32_t frame)
{
    auto bgra = PixelBuffer::create(PixelFormat::BGRA, width, height);
    SyntheticTestPicture::draw(*bgra, frame);
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    // The error handler has to be in place before jpeg_create_compress, which may already report
    // through it.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* output = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &output, &size);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = 4;
    info.in_color_space = JCS_EXT_BGRA;
    // Picks its defaults from the input colour space, so that must be set first. It also resets
    // the sampling factors, so those must follow.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    // Luma is sampled twice as densely as chroma across and equally down.
    info.comp_info[0].h_samp_factor = 2;
    info.comp_info[0].v_samp_factor = 1;
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = bgra->baseAddress(0) + std::size_t(info.next_scanline) * bgra->bytesPerRow(0);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // libjpeg allocated the output with malloc; it is copied into the vector and then freed here.
    std::vector<std::uint8_t> jpeg(output, output + size);
    std::free(output);
    return withoutHuffmanTables(jpeg);
}

} // namespace

std::vector<std::uint8_t> fakeWebcamFrame(std::uint32_t fourcc, int width, int height, std::size_t bytesPerLine,
                                          std::uint32_t frame)
{
    switch (fourcc) {
    case V4L2_PIX_FMT_YUYV: return yuyvFrame(width, height, bytesPerLine, frame);
    case V4L2_PIX_FMT_NV12: return nv12Frame(width, height, bytesPerLine, frame);
    case V4L2_PIX_FMT_MJPEG: return mjpegFrame(width, height, frame);
    // A mode such as H.264 can thus be selected and streamed, but its frames carry no picture.
    default: return std::vector<std::uint8_t>(64, 0);
    }
}
