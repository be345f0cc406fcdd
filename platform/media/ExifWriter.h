#pragma once
// Writing pictures as JPEG files that carry their metadata as EXIF (libjpeg-turbo and libexif).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/media/ImageProperties.h"

namespace platform {

struct Image;

// The body of an APP1 marker ("Exif\0\0" ...) with the properties that have an EXIF tag; empty
// when none has. Other properties are left out.
std::vector<std::uint8_t> makeExifBlock(const ImageProperties& properties);

// A baseline JPEG of the picture (alpha dropped; quality 0 .. 1) with the EXIF block of the
// properties, in memory. Nothing, with a message starting "ExifWriter:", for an empty picture or
// a failed compression.
std::optional<std::vector<std::uint8_t>> encodeJpegWithProperties(const Image& image, const ImageProperties& properties,
                                                                   float quality, std::string* error = nullptr);

// Writes the bytes of an encoded picture to `path`, with the failures of the next operation.
bool writeJpegFile(const std::vector<std::uint8_t>& bytes, const std::filesystem::path& path,
                   std::string* error = nullptr);

// Writes a baseline JPEG of the picture (alpha dropped; quality 0 .. 1) with the EXIF block of the
// properties straight to `path`. False with a message starting "ExifWriter:" when the picture is
// empty or the file cannot be written; a partly written file is then removed, and errno holds the
// system's error behind the failure (ENOSPC for a full disk; 0 when there is none).
bool writeJpegWithProperties(const Image& image, const ImageProperties& properties, float quality,
                             const std::filesystem::path& path, std::string* error = nullptr);

} // namespace platform
