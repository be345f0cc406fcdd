#include "platform/media/JpegCodec.h"

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>

#include "platform/media/ExifOrientation.h"
#include "platform/media/ImageCodec.h"

namespace platform {
namespace {

// libjpeg reports fatal errors through error_exit, which must not return: jump back to the
// decoding frame. Only plain C data lives between setjmp and longjmp (the results go to the
// caller's frame through a pointer), so nothing is left half-destroyed.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    // The first warning of a picture that decodes only in part (a truncated file is filled with grey).
    char warning[JMSG_LENGTH_MAX];
};

// Real encoders write about ten scans and tuned scripts a few dozen. Each scan costs a pass over
// the whole picture, and one of a few bytes can repeat the last: more than this is no picture.
constexpr int maxProgressiveScans = 100;

void exitWithError(j_common_ptr info)
{
    auto* manager = reinterpret_cast<ErrorManager*>(info->err);
    (*info->err->format_message)(info, manager->message);
    std::longjmp(manager->jump, 1);
}

// libjpeg's own convention: level -1 is a warning about damaged data, higher levels are traces.
void keepFirstWarning(j_common_ptr info, int level)
{
    auto* manager = reinterpret_cast<ErrorManager*>(info->err);
    if (level < 0 && manager->warning[0] == '\0')
        (*info->err->format_message)(info, manager->warning);
}

void ignoreMessage(j_common_ptr, int) {}

// Called while the scans are read: stops a picture made of endless scans.
void limitScans(j_common_ptr info)
{
    const auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
    if (decompress->input_scan_number <= maxProgressiveScans)
        return;
    auto* manager = reinterpret_cast<ErrorManager*>(info->err);
    std::snprintf(manager->message, sizeof manager->message, "more than %d progressive scans", maxProgressiveScans);
    std::longjmp(manager->jump, 1);
}

struct DecodeJob {
    const std::uint8_t* data;
    std::size_t size;
    int fitSide;
    std::size_t pixelLimit;
    Image* image;
    std::string* error;
    std::string* warning;
};

// Scale numerator over 8: the smallest one whose output still covers the picture fitted into
// fitSide x fitSide, so quality is kept where the picture is shown.
unsigned int scaleNumerator(unsigned int width, unsigned int height, int fitSide)
{
    if (fitSide <= 0)
        return 8;
    const double longest = std::max(width, height);
    const double scale = std::min(1.0, fitSide / longest);
    return std::clamp(static_cast<unsigned int>(std::ceil(scale * 8.0)), 1u, 8u);
}

void convertCmykRow(std::uint8_t* row, unsigned int width)
{
    // Adobe writes inverted CMYK, which is nearly every CMYK JPEG there is.
    for (unsigned int x = 0; x < width; ++x) {
        std::uint8_t* p = row + x * 4;
        const unsigned int k = p[3];
        p[0] = static_cast<std::uint8_t>(p[0] * k / 255);
        p[1] = static_cast<std::uint8_t>(p[1] * k / 255);
        p[2] = static_cast<std::uint8_t>(p[2] * k / 255);
        p[3] = 255;
    }
}

bool runDecode(DecodeJob* job)
{
    jpeg_decompress_struct info;
    ErrorManager errors;
    errors.warning[0] = '\0';
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = exitWithError;
    errors.base.emit_message = keepFirstWarning;
    jpeg_progress_mgr progress{};
    progress.progress_monitor = limitScans;
    if (setjmp(errors.jump)) {
        *job->error = std::string("ImageCodec: cannot decode JPEG: ") + errors.message;
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    info.progress = &progress;
    jpeg_mem_src(&info, job->data, static_cast<unsigned long>(job->size));
    jpeg_read_header(&info, TRUE);

    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
    info.scale_num = scaleNumerator(info.image_width, info.image_height, job->fitSide);
    info.scale_denom = 8;
    jpeg_calc_output_dimensions(&info);

    const std::size_t pixels = static_cast<std::size_t>(info.output_width) * info.output_height;
    if (pixels == 0 || pixels > job->pixelLimit) {
        *job->error = "ImageCodec: JPEG of " + std::to_string(info.output_width) + " x " +
                      std::to_string(info.output_height) + " pixels exceeds the limit of " +
                      std::to_string(job->pixelLimit) + " pixels";
        jpeg_destroy_decompress(&info);
        return false;
    }

    Image& image = *job->image;
    image.width = static_cast<int>(info.output_width);
    image.height = static_cast<int>(info.output_height);
    image.codedWidth = static_cast<int>(info.image_width);
    image.codedHeight = static_cast<int>(info.image_height);
    image.pixels.assign(image.byteCount(), 0);

    jpeg_start_decompress(&info);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = image.pixels.data() + static_cast<std::size_t>(info.output_scanline) * image.width * 4;
        jpeg_read_scanlines(&info, &row, 1);
        if (cmyk)
            convertCmykRow(row, info.output_width);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    if (errors.warning[0] != '\0')
        *job->warning = std::string("ImageCodec: damaged JPEG, shown as far as it decodes: ") + errors.warning;
    return true;
}

struct EncodeJob {
    const Image* image;
    int quality;
    const std::vector<std::uint8_t>* exif;
    unsigned char* output;
    unsigned long outputSize;
    std::string* error;
};

bool runEncode(EncodeJob* job)
{
    jpeg_compress_struct info;
    ErrorManager errors;
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = exitWithError;
    errors.base.emit_message = ignoreMessage;
    if (setjmp(errors.jump)) {
        *job->error = std::string("ImageCodec: cannot encode JPEG: ") + errors.message;
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &job->output, &job->outputSize);
    const Image& image = *job->image;
    info.image_width = static_cast<JDIMENSION>(image.width);
    info.image_height = static_cast<JDIMENSION>(image.height);
    info.input_components = 4;
    info.in_color_space = JCS_EXT_RGBA;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, job->quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    if (!job->exif->empty())
        jpeg_write_marker(&info, JPEG_APP0 + 1, job->exif->data(), static_cast<unsigned int>(job->exif->size()));
    while (info.next_scanline < info.image_height) {
        auto* row = const_cast<JSAMPROW>(image.pixels.data() + static_cast<std::size_t>(info.next_scanline) * image.width * 4);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

} // namespace

std::optional<Image> decodeJpeg(std::span<const std::uint8_t> bytes, const DecodeOptions& options, std::string& error,
                                std::string& warning)
{
    Image image;
    DecodeJob job{bytes.data(), bytes.size(), options.fitSide, options.pixelLimit, &image, &error, &warning};
    if (!runDecode(&job))
        return std::nullopt;
    image.orientation = readExifOrientation(bytes);
    return image;
}

std::optional<std::vector<std::uint8_t>> encodeJpeg(const Image& image, float quality, std::string& error)
{
    if (image.isEmpty() || image.pixels.size() < image.byteCount()) {
        error = "ImageCodec: cannot encode an empty picture as JPEG";
        return std::nullopt;
    }
    const std::vector<std::uint8_t> exif =
        image.orientation == ImageOrientation::Up ? std::vector<std::uint8_t>{} : makeExifOrientationBlock(image.orientation);
    EncodeJob job{&image, std::clamp(static_cast<int>(std::lround(quality * 100.0f)), 1, 100), &exif, nullptr, 0, &error};
    const bool ok = runEncode(&job);
    std::optional<std::vector<std::uint8_t>> result;
    if (ok)
        result.emplace(job.output, job.output + job.outputSize);
    std::free(job.output);
    return result;
}

} // namespace platform
