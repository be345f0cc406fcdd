#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Writes the whole file to a temporary name in the same folder, flushes it and renames it over
// the target, so readers see the old or the new content, never a part. False on any failure (the
// target is then unchanged and the temporary file removed).
bool writeFileAtomically(const std::filesystem::path& path, std::string_view contents);

// The whole file, or nothing when it cannot be read or is larger than maxBytes.
std::optional<std::string> readWholeFile(const std::filesystem::path& path, std::size_t maxBytes);

} // namespace platform
