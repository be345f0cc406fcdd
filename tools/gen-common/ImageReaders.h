#pragma once

#include <filesystem>

#include "Raster.h"

namespace art {

// Reads a PNG or JPEG picture (picked by its first bytes) as straight RGBA; throws
// std::runtime_error when it cannot.
Raster readPicture(const std::filesystem::path& path);

} // namespace art
