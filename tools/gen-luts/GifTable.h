#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace luts {

// Writes an opaque RGBA table as a single-frame GIF whose palette holds its colours exactly;
// throws std::runtime_error when it has more than 256 colours or cannot be written.
void writeGifTable(const std::filesystem::path& path, const std::vector<std::uint8_t>& rgba, int width, int height);

} // namespace luts
