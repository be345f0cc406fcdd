#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace platform {

struct Image;

// The album's picture of a movie: its first frame turned upright by the track's display matrix,
// shrunk so that neither side exceeds `maxSide` (never enlarged), as RGBA.
std::shared_ptr<platform::Image> movieThumbnail(const std::filesystem::path& movie, int maxSide, std::string& error);

// Writes the thumbnail as JPEG of quality 0.6 to `path`, atomically; false with `error`.
bool writeMovieThumbnail(const platform::Image& thumbnail, const std::filesystem::path& path, std::string& error);

} // namespace platform
