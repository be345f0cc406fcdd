/*
 * Recognises a picture by its first bytes and passes it to the matching decoder, from memory or
 * from a file, and wraps the PNG and JPEG encoders. Errors and damage travel apart: an error
 * explains why there is no picture, while damage is logged and handed over as a warning whether or
 * not a picture came out. The caller's error and warning pointers may be null; the decoders write
 * to local strings first.
 */
#include "platform/media/ImageCodec.h"

#include <cstring>
#include <fstream>

#include "platform/media/AnimatedImage.h"
#include "platform/media/JpegCodec.h"
#include "platform/media/PngCodec.h"
#include "platform/services/CrashReporter.h"

namespace platform {
namespace {

bool startsWith(std::span<const std::uint8_t> bytes, const char* magic, std::size_t length)
{
    // The length is tested first, so input shorter than the signature is never read past its end.
    return bytes.size() >= length && std::memcmp(bytes.data(), magic, length) == 0;
}

void setError(std::string* error, std::string message)
{
    if (error != nullptr)
        *error = std::move(message);
}

// Sets the error only when no picture results, so a message left by a successful decoder does not
// reach the caller. Damage is returned unreported, which lets decodeFile add the path before it is
// logged.
std::optional<Image> decodeBytes(std::span<const std::uint8_t> bytes, const DecodeOptions& options, std::string* error,
                                 std::string& warning)
{
    std::string message;
    std::optional<Image> image;
    switch (ImageCodec::detectFormat(bytes)) {
    case ImageFormat::Jpeg:
        image = decodeJpeg(bytes, options, message, warning);
        break;
    case ImageFormat::Png:
        image = decodePng(bytes, options, message, warning);
        break;
    case ImageFormat::Gif:
        // Only the first frame is kept, and of the options only the pixel limit applies here.
        if (auto animated = AnimatedImage::decode(bytes, options.pixelLimit, &message, true))
            image = animated->frame(0);
        break;
    case ImageFormat::Unknown:
        message = "ImageCodec: not a JPEG, PNG or GIF picture";
        break;
    }
    if (!image)
        setError(error, message);
    return image;
}

// Without damage the caller's warning string keeps its old content; it is not cleared.
void reportDamage(const std::string& damage, std::string* warning)
{
    if (damage.empty())
        return;
    CrashReporter::shared().debugLog(damage);
    if (warning != nullptr)
        *warning = damage;
}

} // namespace

// The content alone decides, so a file's extension plays no part. Empty input matches no signature
// and is Unknown.
ImageFormat ImageCodec::detectFormat(std::span<const std::uint8_t> bytes)
{
    if (startsWith(bytes, "\xFF\xD8\xFF", 3))
        return ImageFormat::Jpeg;
    if (startsWith(bytes, "\x89PNG\r\n\x1A\n", 8))
        return ImageFormat::Png;
    if (startsWith(bytes, "GIF87a", 6) || startsWith(bytes, "GIF89a", 6))
        return ImageFormat::Gif;
    return ImageFormat::Unknown;
}

std::optional<Image> ImageCodec::decode(std::span<const std::uint8_t> bytes, const DecodeOptions& options,
                                        std::string* error, std::string* warning)
{
    std::string damage;
    auto image = decodeBytes(bytes, options, error, damage);
    reportDamage(damage, warning);
    return image;
}

std::optional<std::vector<std::uint8_t>> ImageCodec::readFile(const std::filesystem::path& path, std::string* error)
{
    std::error_code code;
    const auto size = std::filesystem::file_size(path, code);
    if (code) {
        setError(error, "ImageCodec: cannot read " + path.string() + ": " + code.message());
        return std::nullopt;
    }
    // Checked before the buffer is allocated, so an oversized file costs no memory.
    if (size > maxImageFileBytes) {
        setError(error, "ImageCodec: " + path.string() + " is larger than " + std::to_string(maxImageFileBytes) + " bytes");
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    // A short read counts as a failure, which covers a file that shrank after its size was taken.
    // An empty file reads successfully and is turned down later as an unknown format.
    if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        setError(error, "ImageCodec: cannot read " + path.string());
        return std::nullopt;
    }
    return bytes;
}

std::optional<Image> ImageCodec::decodeFile(const std::filesystem::path& path, const DecodeOptions& options,
                                            std::string* error, std::string* warning)
{
    // A read error already names the path, so it is returned without the suffix that decoding
    // errors get below.
    const auto bytes = readFile(path, error);
    if (!bytes)
        return std::nullopt;
    std::string damage;
    auto image = decodeBytes(*bytes, options, error, damage);
    if (!image && error != nullptr)
        *error += " (" + path.string() + ")";
    if (!damage.empty())
        damage += " (" + path.string() + ")";
    reportDamage(damage, warning);
    return image;
}

std::optional<std::vector<std::uint8_t>> ImageCodec::encodePng(const Image& image, std::string* error)
{
    std::string message;
    // The qualifier is needed: inside the member function the plain name would find ImageCodec's
    // own encodePng.
    auto bytes = platform::encodePng(image, message);
    if (!bytes)
        setError(error, message);
    return bytes;
}

std::optional<std::vector<std::uint8_t>> ImageCodec::encodeJpeg(const Image& image, float quality, std::string* error)
{
    std::string message;
    auto bytes = platform::encodeJpeg(image, quality, message);
    if (!bytes)
        setError(error, message);
    return bytes;
}

} // namespace platform
