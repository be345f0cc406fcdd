#pragma once

#include <filesystem>

#include "Raster.h"

namespace art {

// Reads a PNG, JPEG or GIF (first frame) picture, picked by its first bytes, as straight RGBA; throws
// std::runtime_error when it cannot.
Raster readPicture(const std::filesystem::path& path);

} // namespace art
