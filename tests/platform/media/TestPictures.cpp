/*
 * Builds encoded pictures in memory for tests: animated GIFs through giflib, progressive JPEGs
 * through libjpeg, and JPEGs whose last scan is repeated. The two encoders return an empty vector
 * when the GIF writer cannot be opened or the baseline JPEG cannot be made. The scan repeater
 * edits bytes alone, without a codec, so it can take the progressive encoder's result as its
 * input.
 */
#include "tests/platform/media/TestPictures.h"

#include <cstdio>
#include <cstdlib>

#include <gif_lib.h>
#include <jpeglib.h>

#include "platform/media/ImageCodec.h"

namespace testpictures {
namespace {

// giflib calls this for its output. UserData is the vector pointer given to EGifOpen, and
// returning the full length reports that the write succeeded.
int appendBytes(GifFileType* gif, const GifByteType* data, int length)
{
    auto* out = static_cast<std::vector<std::uint8_t>*>(gif->UserData);
    out->insert(out->end(), data, data + length);
    return length;
}

} // namespace

std::vector<std::uint8_t> encodeGif(int width, int height, const std::vector<std::uint8_t>& palette,
                                    const std::vector<GifFrame>& frames)
{
    std::vector<std::uint8_t> out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, appendBytes, &error);
    if (gif == nullptr)
        return {};
    // Three bytes make one colour, so 12 bytes give 4 entries. GifMakeMapObject returns null for a
    // count that is not a power of two.
    const int colours = static_cast<int>(palette.size() / 3);
    std::vector<GifColorType> entries(static_cast<std::size_t>(colours));
    for (int i = 0; i < colours; ++i)
        entries[static_cast<std::size_t>(i)] = {palette[i * 3], palette[i * 3 + 1], palette[i * 3 + 2]};
    ColorMapObject* map = GifMakeMapObject(colours, entries.data());
    // The version goes first because writing the screen descriptor also writes the file's
    // signature, and graphics control blocks belong to GIF89a.
    EGifSetGifVersion(gif, true);
    EGifPutScreenDesc(gif, width, height, 8, 0, map);
    for (const GifFrame& frame : frames) {
        // GIF delays are whole hundredths of a second: 0.1 becomes 10.5 and is cut to 10. Adding
        // the half rounds to the nearest.
        GraphicsControlBlock control{frame.disposal, false, static_cast<int>(frame.delay * 100 + 0.5),
                                     frame.transparentIndex};
        GifByteType extension[4];
        EGifGCBToExtension(&control, extension);
        // The control block applies to the next image, so it must come just before that image's
        // descriptor.
        EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension);
        EGifPutImageDesc(gif, frame.left, frame.top, frame.width, frame.height, false, nullptr);
        // A copy is needed because giflib takes a mutable line and masks the pixels in place. It
        // counts pixels, not rows, so the whole frame can go in one call.
        std::vector<GifPixelType> line(frame.indices.begin(), frame.indices.end());
        EGifPutLine(gif, line.data(), static_cast<int>(line.size()));
    }
    EGifCloseFile(gif, &error);
    // giflib made its own copy of the map for the screen descriptor, so this one is still ours to
    // free.
    GifFreeMapObject(map);
    return out;
}

std::vector<std::uint8_t> encodeProgressiveJpeg(const platform::Image& image, float quality)
{
    // The codec's baseline JPEG, rewritten losslessly with a progressive scan script as jpegtran
    // does. The pictures are small and valid, so libjpeg's default error handler (which exits) is
    // never reached.
    const auto baseline = platform::ImageCodec::encodeJpeg(image, quality);
    if (!baseline)
        return {};
    jpeg_decompress_struct in;
    jpeg_error_mgr inErrors;
    in.err = jpeg_std_error(&inErrors);
    jpeg_create_decompress(&in);
    jpeg_mem_src(&in, baseline->data(), static_cast<unsigned long>(baseline->size()));
    jpeg_read_header(&in, TRUE);
    // The coefficient arrays belong to the decompressor, which must therefore stay alive until the
    // compressor has finished.
    jvirt_barray_ptr* coefficients = jpeg_read_coefficients(&in);

    jpeg_compress_struct out;
    jpeg_error_mgr outErrors;
    out.err = jpeg_std_error(&outErrors);
    jpeg_create_compress(&out);
    unsigned char* output = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&out, &output, &size);
    jpeg_copy_critical_parameters(&in, &out);
    // The scan script depends on the number of components, so the parameters have to be copied
    // first.
    jpeg_simple_progression(&out);
    jpeg_write_coefficients(&out, coefficients);
    jpeg_finish_compress(&out);
    jpeg_destroy_compress(&out);
    jpeg_finish_decompress(&in);
    jpeg_destroy_decompress(&in);

    std::vector<std::uint8_t> bytes(output, output + size);
    // jpeg_mem_dest allocated this buffer with malloc and leaves it to the caller.
    std::free(output);
    return bytes;
}

std::vector<std::uint8_t> withLastScanRepeated(const std::vector<std::uint8_t>& jpeg, int copies)
{
    // A start-of-scan marker never occurs inside entropy-coded data (0xFF is stuffed there).
    std::size_t sos = jpeg.size() - 2;
    while (sos > 0 && !(jpeg[sos] == 0xFF && jpeg[sos + 1] == 0xDA))
        --sos;
    // The input must end with the two-byte end-of-image marker. It is left out of both pieces and
    // added once at the end; with 3 copies the last scan appears 4 times.
    const std::vector<std::uint8_t> scan(jpeg.begin() + static_cast<std::ptrdiff_t>(sos), jpeg.end() - 2);
    std::vector<std::uint8_t> bomb(jpeg.begin(), jpeg.end() - 2);
    for (int i = 0; i < copies; ++i)
        bomb.insert(bomb.end(), scan.begin(), scan.end());
    bomb.insert(bomb.end(), {0xFF, 0xD9});
    return bomb;
}

} // namespace testpictures
