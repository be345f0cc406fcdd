/*
 * Decompresses a JPEG picture with libjpeg two rows at a time and packs each pair into the luma
 * and interleaved chroma planes of a PixelBuffer. convertMJPEGToNV12() owns the decompressor and
 * the buffer lock, while decode() does the work that can fail, so both are released on success and
 * failure.
 */
#include "platform/media/capture/MJPEGToNV12.h"

#include "platform/media/capture/PixelBuffer.h"
#include "platform/media/capture/VideoRange.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace platform {

namespace {

struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf escape;
};

[[noreturn]] void onError(j_common_ptr info)
{
    // libjpeg requires that error_exit does not return. The cast works because base is the first
    // member of ErrorManager.
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->escape, 1);
}

// Warnings (a truncated frame, a bad marker) would be printed; a camera produces them by the
// hundred, and the frame decodes anyway.
void onMessage(j_common_ptr, int) {}

// Writes two decoded rows of interleaved Y Cb Cr into the NV12 planes.
void storeRowPair(const JSAMPLE* top, const JSAMPLE* bottom, int width, const VideoRange& range,
                  std::uint8_t* lumaTop, std::uint8_t* lumaBottom, std::uint8_t* chromaRow)
{
    for (int x = 0; x < width; ++x) {
        lumaTop[x] = range.luma[top[3 * x]];
        if (lumaBottom)
            lumaBottom[x] = range.luma[bottom[3 * x]];
    }
    for (int cx = 0; cx < (width + 1) / 2; ++cx) {
        // At an odd width the last chroma sample uses its column twice: with width 5, cx 2 gives
        // x0 = x1 = 4.
        const int x0 = 2 * cx, x1 = x0 + 1 < width ? x0 + 1 : x0;
        for (int c = 1; c <= 2; ++c) {
            int sum = top[3 * x0 + c] + top[3 * x1 + c] + bottom[3 * x0 + c] + bottom[3 * x1 + c];
            // Adding 2 rounds the average to nearest: a sum of 10 gives 3, not 2.
            chromaRow[2 * cx + c - 1] = range.chroma[(sum + 2) / 4];
        }
    }
}

// Kept free of objects with destructors: a decoding error leaves through longjmp.
bool decode(jpeg_decompress_struct& info, ErrorManager& errors, const std::uint8_t* data, std::size_t size,
            PixelBuffer& destination)
{
    if (setjmp(errors.escape))
        return false;
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK)
        return false;
    // Checked before any row is written, because the loop below uses the destination's size for
    // both the decoded rows and the planes.
    if (int(info.image_width) != destination.width() || int(info.image_height) != destination.height() ||
        info.num_components != 3)
        return false;
    info.out_color_space = JCS_YCbCr;
    info.dct_method = JDCT_IFAST;
    jpeg_start_decompress(&info);

    const int width = destination.width(), height = destination.height();
    const VideoRange& range = destination.isFullRange() ? VideoRange::identity() : VideoRange::fullToVideo();
    // Taken from libjpeg's image pool, so jpeg_destroy_decompress() frees the rows even after a
    // longjmp.
    JSAMPARRAY rows = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                                JDIMENSION(width) * 3, 2);
    std::uint8_t* luma = destination.baseAddress(0);
    std::uint8_t* chroma = destination.baseAddress(1);
    const std::size_t lumaStride = destination.bytesPerRow(0), chromaStride = destination.bytesPerRow(1);
    for (int y = 0; y < height; y += 2) {
        jpeg_read_scanlines(&info, rows, 1);
        const bool pair = y + 1 < height;
        if (pair)
            jpeg_read_scanlines(&info, rows + 1, 1);
        std::uint8_t* lumaTop = luma + std::size_t(y) * lumaStride;
        // With an odd height the last row stands in for its missing partner in the chroma average,
        // and the null pointer skips the absent luma row.
        storeRowPair(rows[0], pair ? rows[1] : rows[0], width, range, lumaTop, pair ? lumaTop + lumaStride : nullptr,
                     chroma + std::size_t(y / 2) * chromaStride);
    }
    jpeg_finish_decompress(&info);
    return true;
}

} // namespace

bool convertMJPEGToNV12(const std::uint8_t* data, std::size_t size, PixelBuffer& destination)
{
    if (!data || size < 4 || !destination.isPlanar())
        return false;
    jpeg_decompress_struct info{};
    ErrorManager errors{};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = onError;
    errors.base.emit_message = onMessage;
    jpeg_create_decompress(&info);
    destination.lockBaseAddress();
    const bool decoded = decode(info, errors, data, size, destination);
    destination.unlockBaseAddress();
    jpeg_destroy_decompress(&info);
    return decoded;
}

} // namespace platform
