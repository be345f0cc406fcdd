#pragma once
// libjpeg-turbo behind ImageCodec.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/media/Image.h"

namespace platform {

struct DecodeOptions;

// A picture that decodes only in part is kept, with the reason in `warning`.
std::optional<Image> decodeJpeg(std::span<const std::uint8_t> bytes, const DecodeOptions& options, std::string& error,
                                std::string& warning);
std::optional<std::vector<std::uint8_t>> encodeJpeg(const Image& image, float quality, std::string& error);

} // namespace platform
