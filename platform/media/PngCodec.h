#pragma once
// libpng behind ImageCodec.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/media/Image.h"

namespace platform {

struct DecodeOptions;

// A picture that libpng reads despite damage (a bad checksum) is kept, with the reason in `warning`.
std::optional<Image> decodePng(std::span<const std::uint8_t> bytes, const DecodeOptions& options, std::string& error,
                               std::string& warning);
std::optional<std::vector<std::uint8_t>> encodePng(const Image& image, std::string& error);

} // namespace platform
