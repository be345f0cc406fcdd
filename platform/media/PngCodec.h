#pragma once
// libpng behind ImageCodec.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/media/Image.h"

namespace platform {

struct DecodeOptions;

// A picture that libpng reads despite damage (a bad checksum) is kept, with the reason in `warning`.
std::optional<Image> decodePng(std::span<const std::uint8_t> bytes, const DecodeOptions& options, std::string& error,
                               std::string& warning);

// Text entries (keyword, text) of tEXt, zTXt and iTXt chunks, as the shared thumbnail cache keeps
// the source file's address and time in its thumbnails.
using PngText = std::vector<std::pair<std::string, std::string>>;

// The text is written as tEXt chunks ahead of the pixels, where readPngText finds it.
std::optional<std::vector<std::uint8_t>> encodePng(const Image& image, std::string& error, const PngText& text = {});
// The text chunks that come before the pixels, read without decoding them; nullopt with `error`
// when the bytes are no readable PNG header.
std::optional<PngText> readPngText(std::span<const std::uint8_t> bytes, std::string& error);

} // namespace platform
