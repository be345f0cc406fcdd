#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/media/Image.h"

namespace platform {

enum class ImageFormat { Unknown, Jpeg, Png, Gif };

// 50 megapixels: 200 MB of RGBA, more than any picture the system shows needs.
inline constexpr std::size_t defaultImagePixelLimit = 50'000'000;
// Files larger than this are not read at all.
inline constexpr std::size_t maxImageFileBytes = 256u * 1024 * 1024;

struct DecodeOptions {
    // When > 0, a JPEG is decoded at the smallest scale that still covers the picture fitted into
    // fitSide x fitSide, so large camera pictures cost a fraction of their full size.
    int fitSide = 0;
    // Pictures with more pixels than this, counted after any scaled decoding, are refused.
    std::size_t pixelLimit = defaultImagePixelLimit;
};

// Decodes JPEG (with its EXIF orientation), PNG and GIF (first frame; AnimatedImage has all of
// them). The decoder is picked by the bytes, never by the file name. Broken or hostile data gives
// nullopt and a message in `error` that starts with "ImageCodec:". A damaged picture that still
// decodes in part (a truncated JPEG, a PNG with a bad checksum) is given as far as it decodes, as
// viewers show it; its first warning goes to `warning` and to the debug log.
class ImageCodec {
public:
    static ImageFormat detectFormat(std::span<const std::uint8_t> bytes);

    static std::optional<Image> decode(std::span<const std::uint8_t> bytes, const DecodeOptions& options = {},
                                       std::string* error = nullptr, std::string* warning = nullptr);
    // Errors and warnings name the file.
    static std::optional<Image> decodeFile(const std::filesystem::path& path, const DecodeOptions& options = {},
                                           std::string* error = nullptr, std::string* warning = nullptr);
    static std::optional<std::vector<std::uint8_t>> readFile(const std::filesystem::path& path,
                                                             std::string* error = nullptr);

    // 8-bit RGBA PNG of the pixels as stored (no orientation is written).
    static std::optional<std::vector<std::uint8_t>> encodePng(const Image& image, std::string* error = nullptr);
    // Baseline JPEG; quality 0 .. 1; alpha is dropped. An orientation other than Up is written
    // as EXIF so that readers turn the picture upright.
    static std::optional<std::vector<std::uint8_t>> encodeJpeg(const Image& image, float quality,
                                                               std::string* error = nullptr);
};

} // namespace platform
